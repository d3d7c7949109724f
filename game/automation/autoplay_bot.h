// AutoplayBot: a player for headless runs and benchmarks. It sees the track only through physics queries
// (rays forward along each lane from the hero, a ray down beside the hero, its own body's box) and plays
// through the same pointer path as a person: every gesture is a script handed to the ScriptPlayer, which
// turns it into pointer events on the main screen. Its rules are fixed, so a seed gives one game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collision.h"
#include "game/automation/human_hands.h"
#include "game/automation/script_input.h"
#include "game/state/lanes.h"

namespace qr {

class Collider;
class GameObject;
class PhysicsWorld;
class ScriptPlayer;

// The bot's fixed rules and its first guesses of how the hero moves (it measures the real values).
struct AutoplaySettings {
    // Revive after a crash while the price in keys is at most this and the keys suffice; otherwise decline.
    int maxRevivalPrice = 2;
    // How far ahead the lane rays look, in world units.
    float lookAhead = 120;
    // Gestures start at least this long apart: two touches at one spot within 0.25 s are a double tap.
    float gestureGap = 0.27f;
    // Wait this long before answering a dialog or tapping to play, as a person would.
    float thinkSeconds = 0.4f;
    // First guesses, replaced by what the bot measures of its own moves.
    float guessLaneSpeed = 20;       // units per second sideways
    float guessRiseSeconds = 0.25f;  // from the swipe until the feet clear a low barrier
    float guessAirSeconds = 0.8f;    // from the swipe until the feet are low again
    float guessRollSeconds = 0.7f;   // how long a roll keeps the body low
    float guessTrackSpeed = 23;      // units per second the track comes toward the hero
    // A person's hands (see HumanHands): decisions carried out this much later, and this share of them
    // made wrong. Zero for both: the bot plays as it always has.
    float reactionSeconds = 0;
    float mistakes = 0;
    // Race online instead of running alone: open the race from the menu, wait while the opponent search
    // runs, and leave the result with its button.
    bool race = false;
};

class AutoplayBot : public WorldSystem {
  public:
    explicit AutoplayBot(World& world);

    AutoplaySettings settings;

    // What the bot did, for the summaries.
    struct Counts {
        int swipes = 0, taps = 0, presses = 0, backKeys = 0;
        int revivalsAccepted = 0, revivalsDeclined = 0;
    };
    const Counts& counts() const { return counts_; }
    int mistakesMade() const { return hands_.mistakesMade(); }
    // What the bot has measured of the hero (for the report and tests).
    float laneSpeed() const { return laneSpeed_; }
    float riseSeconds() const { return riseSeconds_; }
    float airSeconds() const { return airSeconds_; }
    float trackSpeed() const { return trackSpeed_; }

    void BeginFrame() override;

    static constexpr int kLanes = Lanes::kCount;
    static constexpr int kMaxPerLane = 6;
    static constexpr float kPlanStep = 1.0f / 30.0f;  // seconds per step of the lane plan
    static constexpr int kPlanSteps = 75;             // 2.5 s ahead

  private:
    // One solid thing ahead in a lane, as the rays found it.
    struct Obstacle {
        const Collider* collider = nullptr;  // identity only, for matching across frames; never dereferenced
        float nearZ = 0, farZ = 0;           // world z of its ends
        float bottom = 0, top = 0;           // relative to the ground under the hero
        float closing = 0;                   // units per second it comes toward the hero
    };
    struct LaneView {
        std::array<Obstacle, kMaxPerLane> items{};
        int count = 0;
    };
    enum class Gesture { none, left, right, up, down, tap, doubleTap };
    enum class Pass { jump, roll, block };

    ScriptPlayer& Player();
    bool GestureReady() const;
    // From a decision to its effect on the hero: the frame a swipe takes, and the hands' reaction.
    float Latency() const { return kLatency + settings.reactionSeconds; }
    static constexpr float kLatency = 2.0f / 60.0f;  // a swipe reaches the hero the frame after it begins
    void Send(Gesture gesture);
    void Press(GameObject* button);
    void Back();

    void PlayMenu();
    void PlayTutorial();
    void PlayRun();
    void AnswerDialogs();
    void LeavePageAfterRun();
    bool AnyDialogOpen() const;

    void LookAhead(Vec3 hero, float ground);
    void ScanPickups(float feet, bool flying);
    void ScanLane(int lane, Vec3 hero, float ground);
    void MeasureHero(Vec3 hero, float ground, const Bounds& body);
    Pass Classify(const Obstacle& o) const;
    float TimeTo(const Obstacle& o) const;
    float LandingIn(double now) const;  // seconds until the feet are back on the ground, as far as known
    void Insert(LaneView& view, const Collider* collider, float ground);

    struct PlanValue {
        int steps = 0;  // plan steps survived
        int moves = 0;  // lane changes on the way
        int move = 0;   // what to do at this step: -1 left, 0 stay, 1 right
    };
    struct Plan {
        int move = 0;                        // now: -1 left, 0 stay, 1 right
        bool survives = false;               // the best plan lives through the whole look
        std::array<bool, 2> moveSurvives{};  // moving left / right now, and staying after, lives as long
    };
    Plan PlanLanes(int current);

    World& world_;
    HumanHands hands_;
    PhysicsWorld* physics_ = nullptr;
    ScriptPlayer* player_ = nullptr;
    LayerMask solidMask_{}, groundMask_{}, heroMask_{};

    // Gestures, parsed once through the script parser so they are the same as a scripted player's.
    std::array<Script, 7> gestures_{};
    Script backScript_, pressScript_;
    double lastGestureAt_ = -1e9;
    double waitingSince_ = -1;  // when the current screen (menu, dialog, page) was first seen
    Counts counts_;

    // Perception, reused every frame.
    std::array<LaneView, kLanes> lanes_{};
    std::array<LaneView, kLanes> previous_{};
    std::vector<RaycastHit> hits_;
    std::vector<Collider*> ahead_;  // the solids the lane rays may meet this frame
    std::vector<Collider*> overlaps_;
    Bounds body_{};
    float heroFrontZ_ = 0.5f, heroBackZ_ = -0.5f;
    double lookedAt_ = -1;

    // What the bot has learned of its own moves.
    float laneSpeed_, riseSeconds_, airSeconds_, rollSeconds_, trackSpeed_;
    float lastHeroX_ = 0;
    double lastHeroAt_ = -1;
    double jumpAt_ = -1;  // when the last swipe up was sent (until the landing is seen)
    float jumpGround_ = 0;
    bool jumpCleared_ = false;
    double rollAt_ = -1;  // when the last swipe down was sent (until the body is tall again)
    bool rollLow_ = false;
    float standHeight_ = 0;
    std::array<float, kLanes> pickupWeight_{};  // coins and power-ups ahead in each lane
    // The lane plan's tables, kept so a frame allocates nothing: per lane and step, whether something that
    // cannot be passed meets the body (hard), whether anything does (any), whether a gesture is due (busy).
    std::array<std::array<std::uint8_t, kPlanSteps + 1>, kLanes> hard_{}, any_{}, busy_{};
    std::array<std::array<PlanValue, kPlanSteps + 1>, kLanes> values_{};
    std::array<std::array<std::uint8_t, kPlanSteps + 2>, kLanes> anyBefore_{};  // busy steps before each step
    double pickupsAt_ = -1e9;
    // The hero was in a flight at the last pickup scan.
    bool flying_ = false;
    int targetLane_ = 0;      // lane the bot is heading for
    double moveSentAt_ = -1;  // when the swipe toward it was sent
    bool inRun_ = false;
};

}  // namespace qr
