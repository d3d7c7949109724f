#include "game/automation/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "game/automation/script_input.h"
#include "game/state/lanes.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"
#include "game/state/type_items.h"
#include "game/track/item_information.h"

namespace qr {
namespace {

constexpr float kLaneWidth = Lanes::kWidth;
constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kClearJump = 1.7f;    // feet this high above the ground clear a low barrier
constexpr float kLowTop = 1.6f;       // a barrier no higher than this is jumped
constexpr float kHighBottom = 1.7f;   // a bar at least this high is rolled under
constexpr float kPickupHorizon = 45;  // how far ahead pickups draw the bot into a lane
constexpr double kPickupScanEvery = 0.25;
constexpr float kFlightAbove = 8;  // feet this far above the ground under them: a flight

// Ray heights above the ground: a low barrier, a high bar, and what stands above a train.
constexpr std::array<float, 3> kRayHeights{0.5f, 3.0f, 5.5f};

// Gesture scripts, in the order of AutoplayBot::Gesture (none has no script).
constexpr std::array<const char*, 7> kGestureText{"",           "swipe left", "swipe right", "swipe up",
                                                  "swipe down", "tap",        "doubletap"};

// The bot keeps its lane views by slot (0 to 2 from the left).
float LaneX(int slot) {
    return Lanes::X(Lanes::FromSlot(slot));
}

int NearestLane(float x) {
    return Lanes::Slot(Lanes::Nearest(x));
}

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// Whether one of the pages a finished run opens (results, mystery box, leaderboards) is on the screen.
bool PageAfterRunShown() {
    return Shown(Modules::scene.containHighScore) || Shown(Modules::scene.containOpenBox) ||
           Shown(Modules::scene.containAchievement);
}

// Blends a new measurement into a running estimate, so one odd sample moves it only part of the way.
float Blend(float estimate, float sample) {
    return estimate * 0.5f + sample * 0.5f;
}

// Writes "root/.../object" into `path`, reusing its storage (filled from the end, leaf first).
void WritePathOf(const GameObject& object, std::string& path) {
    std::size_t length = 0;
    for (const Transform* t = object.transform(); t; t = t->parent())
        length += t->gameObject()->name().size() + (t->parent() ? 1 : 0);
    path.resize(length);
    std::size_t end = length;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject()->name();
        end -= name.size();
        name.copy(path.data() + end, name.size());
        if (t->parent()) path[--end] = '/';
    }
}

GameObject* ActiveChild(const GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    GameObject* child = t ? t->gameObject() : nullptr;
    return child && child->activeInHierarchy() ? child : nullptr;
}

// The first usable button under `root` whose name is one of `names`, in the order of `names`.
GameObject* FindButton(const GameObject* root, std::initializer_list<std::string_view> names) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    static std::vector<ui::Button*> buttons;  // kept from call to call: answering a dialog allocates nothing
    buttons.clear();
    root->GetComponentsInChildren(buttons);
    for (std::string_view name : names)
        for (ui::Button* b : buttons)
            if (b->gameObject()->name() == name && b->interactable && b->isActiveAndEnabled())
                return b->gameObject();
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(World& world)
    : world_(world),
      hands_(world.random().Seed()),
      laneSpeed_(settings.guessLaneSpeed),
      riseSeconds_(settings.guessRiseSeconds),
      airSeconds_(settings.guessAirSeconds),
      rollSeconds_(settings.guessRollSeconds),
      trackSpeed_(settings.guessTrackSpeed) {
    for (std::size_t i = 1; i < kGestureText.size(); ++i) {
        std::string error;
        if (auto script = ParseScript(kGestureText[i], error)) gestures_[i] = std::move(*script);
    }
    std::string error;
    if (auto script = ParseScript("back", error)) backScript_ = std::move(*script);
    hits_.reserve(64);
    ahead_.reserve(1024);
    overlaps_.reserve(1024);
}

ScriptPlayer& AutoplayBot::Player() {
    // Made on first use, after this system, so a gesture sent in BeginFrame is played in the same frame.
    if (!player_) player_ = &world_.System<ScriptPlayer>();
    return *player_;
}

bool AutoplayBot::GestureReady() const {
    return (!player_ || player_->finished()) &&
           world_.time().timeAsDouble() - lastGestureAt_ >= static_cast<double>(settings.gestureGap);
}

void AutoplayBot::Send(Gesture gesture) {
    if (gesture == Gesture::none) return;
    if (settings.reactionSeconds > 0 || settings.mistakes > 0) {
        // A person's hands: carried out later, now and then wrong (BeginFrame plays what is due).
        if (hands_.reactionSeconds != settings.reactionSeconds) {
            // The first guesses of a jump's and a roll's timing count from the decision: they take the
            // hands' delay too (a jump that crashes is never measured, so a guess too short would stay).
            const float more = settings.reactionSeconds - hands_.reactionSeconds;
            riseSeconds_ += more;
            airSeconds_ += more;
            rollSeconds_ += more;
            hands_.reactionSeconds = settings.reactionSeconds;
        }
        hands_.mistakes = settings.mistakes;
        hands_.Decide(static_cast<int>(gesture), world_.time().timeAsDouble());
    } else {
        Player().Play(gestures_[static_cast<std::size_t>(gesture)]);
    }
    lastGestureAt_ = world_.time().timeAsDouble();
    if (gesture == Gesture::tap || gesture == Gesture::doubleTap)
        ++counts_.taps;
    else
        ++counts_.swipes;
}

void AutoplayBot::Press(GameObject* button) {
    if (!button) return;
    // Kept scripts are copied into the player, so the player's storage stays large enough for every
    // gesture and a swipe in the run allocates nothing.
    if (pressScript_.events.empty()) pressScript_.events.emplace_back().type = ScriptEvent::Type::Press;
    WritePathOf(*button, pressScript_.events[0].name);
    Player().Play(pressScript_);
    lastGestureAt_ = world_.time().timeAsDouble();
    ++counts_.presses;
}

void AutoplayBot::Back() {
    Player().Play(backScript_);
    lastGestureAt_ = world_.time().timeAsDouble();
    ++counts_.backKeys;
}

void AutoplayBot::BeginFrame() {
    if (world_.activeScene() != "MainGame" || world_.time().timeScale() == 0) return;
    for (int due = hands_.TakeDue(world_.time().timeAsDouble()); due != HumanHands::kNone;
         due = hands_.TakeDue(world_.time().timeAsDouble()))
        Player().Play(gestures_[static_cast<std::size_t>(due)]);
    if (!physics_) physics_ = world_.FindSystem<PhysicsWorld>();
    if (solidMask_.bits == 0) {
        // Obstacles ahead are barriers (the ground and the roofs are terrain); the feet stand on either.
        solidMask_ = LayerMask::GetMask({"TPW-Barrier"});
        groundMask_ = LayerMask::GetMask({"TPW-Barrier", "TPW-Terrain"});
        heroMask_ = LayerMask::GetMask({"TPW-Hero"});
    }
    const double now = world_.time().timeAsDouble();
    const bool dialog = AnyDialogOpen();
    const StatusGame state = Modules::run.statusGame;
    const bool running = !dialog && (state == StatusGame::play || state == StatusGame::bonusEffect ||
                                     state == StatusGame::flyScene);
    if (!running) {
        inRun_ = false;
        if (waitingSince_ < 0) waitingSince_ = now;
    } else {
        waitingSince_ = -1;
    }
    if (dialog) {
        AnswerDialogs();
    } else if (state == StatusGame::menu) {
        PlayMenu();
    } else if (state == StatusGame::over && (Modules::run.showScorePlay || PageAfterRunShown())) {
        LeavePageAfterRun();
    } else if (running) {
        if (Modules::profile.gameGuide == "YES")
            PlayTutorial();
        else
            PlayRun();
    }
}

bool AutoplayBot::AnyDialogOpen() const {
    const GameObject* box = Modules::scene.mesSaveMeBox.Get();
    const Transform* dialogs = box ? box->transform()->parent() : nullptr;
    if (!dialogs) return Shown(Modules::scene.mesSaveMeBox) || Shown(Modules::scene.bonusFirstBox);
    for (int i = 0; i < dialogs->childCount(); ++i) {
        const GameObject* child = dialogs->GetChild(i)->gameObject();
        // The resume countdown runs by itself.
        if (child->activeInHierarchy() && child->name() != "MesCountTime") return true;
    }
    return false;
}

void AutoplayBot::AnswerDialogs() {
    if (!GestureReady() || waitingSince_ < 0) return;
    if (world_.time().timeAsDouble() - waitingSince_ < static_cast<double>(settings.thinkSeconds)) return;
    GameObject* saveMe = Modules::scene.mesSaveMeBox.Get();
    if (saveMe && saveMe->activeInHierarchy()) {
        const int price = Modules::Service<IRunEnd>().RevivalPrice();
        const bool accept = price <= settings.maxRevivalPrice && Modules::profile.totalKey >= price;
        if (GameObject* button =
                accept ? ActiveChild(saveMe, "ButtonSaveMe") : ActiveChild(saveMe, "ButtonClose")) {
            Press(button);
            accept ? ++counts_.revivalsAccepted : ++counts_.revivalsDeclined;
            waitingSince_ = -1;
        }
        return;
    }
    const GameObject* box = saveMe;
    const Transform* dialogs = box ? box->transform()->parent() : nullptr;
    if (!dialogs) return;
    for (int i = 0; i < dialogs->childCount(); ++i) {
        GameObject* child = dialogs->GetChild(i)->gameObject();
        if (!child->activeInHierarchy() || child->name() == "MesCountTime") continue;
        // A racing bot waits while the opponent search runs.
        if (settings.race && child->name() == "FindOpponentsBox") continue;
        // Take what is offered, say no to what costs, otherwise close.
        if (GameObject* button = FindButton(child, {"ButtonOk", "ButtonCancel", "ButtonClose"})) {
            Press(button);
            waitingSince_ = -1;
            return;
        }
    }
}

void AutoplayBot::PlayMenu() {
    if (!GestureReady() || waitingSince_ < 0) return;
    if (world_.time().timeAsDouble() - waitingSince_ < static_cast<double>(settings.thinkSeconds)) return;
    if (settings.race) {
        if (GameObject* online = world_.Find("Canvas/ContainUIMenu/ButtonOnline")) Press(online);
    } else {
        Send(Gesture::tap);
    }
    waitingSince_ = -1;
}

void AutoplayBot::LeavePageAfterRun() {
    if (!GestureReady() || waitingSince_ < 0) return;
    const double waited = world_.time().timeAsDouble() - waitingSince_;
    if (waited < static_cast<double>(settings.thinkSeconds)) return;
    for (const Ref<GameObject>* page : {&Modules::scene.containHighScore, &Modules::scene.containOpenBox,
                                        &Modules::scene.containAchievement}) {
        if (GameObject* button = FindButton(
                page->Get(), {"ButtonPlay", "ButtonPlayAgain", "ButtonNext", "ButtonOk",
                              "ButtonTapToContinue", "ButtonTapScene", "ButtonGoHome", "ButtonHome"})) {
            Press(button);
            waitingSince_ = -1;
            return;
        }
    }
    // A page without a button the bot knows: the device's back key goes home from every page.
    if (waited > 2.0) {
        Back();
        waitingSince_ = -1;
    }
}

void AutoplayBot::PlayTutorial() {
    // The tutorial asks for one gesture at a time; the bot does what the prompt says.
    if (!GestureReady()) return;
    if (world_.time().timeAsDouble() - lastGestureAt_ < 0.8) return;
    switch (Modules::run.stepGuide) {
        case 0:
            Send(Gesture::left);
            break;
        case 1:
            Send(Gesture::right);
            break;
        case 2:
            Send(Gesture::up);
            break;
        case 3:
            Send(Gesture::down);
            break;
        case 4:
            Send(Gesture::doubleTap);
            break;
        default:
            // The head-start step: the consumable button.
            if (GameObject* button =
                    FindButton(Modules::scene.containButtonBuy.Get(), {"PanelShowBuyItems", "Button"}))
                Press(button);
            break;
    }
}

// ---- perception ----

void AutoplayBot::MeasureHero(Vec3 hero, float ground, const Bounds& body) {
    const double now = world_.time().timeAsDouble();
    // Sideways speed: measured while the hero is between lanes.
    if (lastHeroAt_ >= 0 && now > lastHeroAt_) {
        const float dx = std::fabs(hero.x - lastHeroX_);
        const float speed = dx / static_cast<float>(now - lastHeroAt_);
        const float offLane = std::fabs(hero.x - LaneX(NearestLane(hero.x)));
        if (speed > 2 && offLane > 0.2f) laneSpeed_ = std::max(5.0f, Blend(laneSpeed_, speed));
    }
    lastHeroX_ = hero.x;
    lastHeroAt_ = now;
    // Jump: how long from the swipe until the feet clear a low barrier, and until they are low again.
    if (jumpAt_ >= 0) {
        const float height = body.min.y - jumpGround_;
        const auto since = static_cast<float>(now - jumpAt_);
        if (!jumpCleared_ && height >= kClearJump) {
            // Nothing rises before the hands act: a quicker rise was something else lifting the hero.
            const float hands = settings.reactionSeconds;
            riseSeconds_ = std::clamp(Blend(riseSeconds_, since), 0.05f + hands, 1.0f + hands);
            jumpCleared_ = true;
        } else if (jumpCleared_ && height < kLowTop) {
            airSeconds_ = std::clamp(Blend(airSeconds_, since), riseSeconds_ + 0.1f, 3.0f);
            jumpAt_ = -1;
        } else if (since > 3) {
            jumpAt_ = -1;
        }
    }
    // Roll: the body is half its height while it lasts.
    const float height = body.max.y - body.min.y;
    if (rollAt_ < 0 || height > standHeight_) standHeight_ = std::max(standHeight_, height);
    if (rollAt_ >= 0) {
        const auto since = static_cast<float>(now - rollAt_);
        if (height < standHeight_ * 0.75f) {
            rollLow_ = true;
        } else if (rollLow_) {
            rollSeconds_ = std::clamp(Blend(rollSeconds_, since), 0.2f, 3.0f);
            rollAt_ = -1;
        } else if (since > 3) {
            rollAt_ = -1;
        }
    }
    (void)ground;
}

void AutoplayBot::LookAhead(Vec3 hero, float ground) {
    const double now = world_.time().timeAsDouble();
    const float dt = lookedAt_ >= 0 ? static_cast<float>(now - lookedAt_) : 0.0f;
    previous_ = lanes_;
    // The lane rays (three lanes, three heights) look over one stretch of z: its solids are gathered once
    // a frame and every ray is cast against them alone.
    if (physics_) {
        const float from = heroBackZ_ - 0.5f;
        physics_->SolidsInZ(from, from + settings.lookAhead, solidMask_, ahead_);
    }
    for (int lane = 0; lane < kLanes; ++lane)
        ScanLane(lane, hero, ground);
    // How fast the track comes: the slowest thing seen twice (trains may drive toward the hero as well).
    float slowest = kNever;
    for (int lane = 0; lane < kLanes; ++lane) {
        LaneView& view = lanes_[static_cast<std::size_t>(lane)];
        for (int i = 0; i < view.count; ++i) {
            Obstacle& o = view.items[static_cast<std::size_t>(i)];
            o.closing = -1;
            for (const LaneView& before : previous_)
                for (int j = 0; j < before.count; ++j)
                    if (before.items[static_cast<std::size_t>(j)].collider == o.collider && dt > 0)
                        o.closing = (before.items[static_cast<std::size_t>(j)].nearZ - o.nearZ) / dt;
            if (o.closing >= 0) slowest = std::min(slowest, o.closing);
        }
    }
    if (slowest < kNever) trackSpeed_ = slowest;
    for (LaneView& view : lanes_)
        for (int i = 0; i < view.count; ++i) {
            Obstacle& o = view.items[static_cast<std::size_t>(i)];
            if (o.closing < 0) o.closing = trackSpeed_;
        }
    lookedAt_ = now;
}

void AutoplayBot::Insert(LaneView& view, const Collider* collider, float ground) {
    const Bounds b = collider->bounds();
    if (b.max.y <= ground + 0.1f) return;  // the ground itself, or something sunk into it
    for (int i = 0; i < view.count; ++i)
        if (view.items[static_cast<std::size_t>(i)].collider == collider) return;
    Obstacle o;
    o.collider = collider;
    o.nearZ = b.min.z;
    o.farZ = b.max.z;
    o.bottom = b.min.y - ground;
    o.top = b.max.y - ground;
    // Keep the nearest few, nearest first.
    int at = view.count;
    while (at > 0 && view.items[static_cast<std::size_t>(at - 1)].nearZ > o.nearZ)
        --at;
    if (at >= kMaxPerLane) return;
    for (int i = std::min(view.count, kMaxPerLane - 1); i > at; --i)
        view.items[static_cast<std::size_t>(i)] = view.items[static_cast<std::size_t>(i - 1)];
    view.items[static_cast<std::size_t>(at)] = o;
    view.count = std::min(view.count + 1, kMaxPerLane);
}

void AutoplayBot::ScanLane(int lane, Vec3 hero, float ground) {
    LaneView& view = lanes_[static_cast<std::size_t>(lane)];
    view.count = 0;
    if (!physics_) return;
    const float x = LaneX(lane);
    // Another lane is seen from what the feet would stand on there: from a train's roof, the ground beside
    // it (where the trains ahead in that lane are walls, not things below).
    float floor = ground;
    if (std::fabs(x - hero.x) > 0.5f)
        if (auto hit = physics_->Raycast({x, ground + 0.3f, 0}, {0, -1, 0}, 80.0f, groundMask_))
            floor = std::min(ground, hit->point.y);
    for (float height : kRayHeights) {
        const Vec3 origin{x, floor + height, heroBackZ_ - 0.5f};
        physics_->RaycastAll(origin, Vec3{0, 0, 1}, ahead_, hits_, settings.lookAhead, solidMask_);
        for (const RaycastHit& hit : hits_) {
            Insert(view, hit.collider, floor);
        }
    }
    // Something standing right beside the hero (a train already passing) is not hit by rays that start
    // inside it: look down on the lane at the hero's z.
    if (auto hit = physics_->Raycast({x, floor + 7.5f, 0}, {0, -1, 0}, 8.0f, solidMask_);
        hit && hit->point.y > floor + 0.3f && std::fabs(x - hero.x) > 0.5f)
        Insert(view, hit->collider, floor);
}

AutoplayBot::Pass AutoplayBot::Classify(const Obstacle& o) const {
    if (o.bottom >= kHighBottom) return Pass::roll;
    const float length = o.farZ - o.nearZ + (heroFrontZ_ - heroBackZ_);
    const float airborne = std::max(0.0f, airSeconds_ - riseSeconds_) * std::max(o.closing, 1.0f);
    if (o.top <= kLowTop && length <= airborne) return Pass::jump;
    return Pass::block;
}

float AutoplayBot::TimeTo(const Obstacle& o) const {
    if (o.farZ < heroBackZ_) return kNever;  // behind
    return (o.nearZ - heroFrontZ_) / std::max(o.closing, 1.0f);
}

// `feet`: the ground under the hero, or in a flight the flying feet (then only what hangs at their height
// counts, not what lies on the ground far below).
void AutoplayBot::ScanPickups(float feet, bool flying) {
    pickupWeight_.fill(0);
    if (!physics_) return;
    physics_->OverlapSphere({0, feet + 1, 0.5f * kPickupHorizon}, 0.5f * kPickupHorizon + 2, LayerMask::All(),
                            overlaps_);
    for (const Collider* c : overlaps_) {
        if (!c->isTrigger) continue;
        const Bounds b = c->bounds();
        const Vec3 centre = b.center();
        if (centre.z < heroFrontZ_ || centre.z > kPickupHorizon || centre.y > feet + 3.5f) continue;
        if (flying && centre.y < feet - 1.5f) continue;
        const int lane = NearestLane(centre.x);
        if (std::fabs(centre.x - LaneX(lane)) > 1.5f) continue;
        // Coins are small boxes; power-ups and keys are larger ones, worth more than a row of coins, and a
        // mission's or a challenge's token (shown only while one is on) is what the player is after.
        float weight = b.size().x > 1.5f ? 30.0f : 1.0f;
        if (const auto* item = c->gameObject()->GetComponent<ItemInformation>())
            if (item->typeItem == TypeItems::missions || item->typeItem == TypeItems::challenge) weight = 60;
        pickupWeight_[static_cast<std::size_t>(lane)] += weight;
    }
}

// The lane plan: a search over the next kPlanSeconds in steps of kPlanStep. A state is (lane, step).
// Staying is free while nothing that can be neither jumped nor rolled under meets the body; a move to a
// neighbouring lane lasts the lane change or the gesture gap, whichever is longer, and needs the lane it
// leaves clear until the body is out of it and the lane it enters clear until the hero can act there.
// Moves are not started while a jump or roll must be swiped in the lane. Best: the plan that lives
// longest, then the one with the fewest moves; its first step is what the bot does now.
AutoplayBot::Plan AutoplayBot::PlanLanes(int current) {
    constexpr int K = kPlanSteps;
    const float change = kLaneWidth / std::max(laneSpeed_, 1.0f) + Latency();
    const auto steps = [](float seconds) {
        return std::max(0, static_cast<int>(std::ceil(seconds / kPlanStep)));
    };
    const int hold = std::max(steps(change), steps(settings.gestureGap));
    const int leave = steps(Latency() + 0.5f * kLaneWidth / std::max(laneSpeed_, 1.0f)) + 1;
    // Once in the new lane, the jump's own rise: its swipe can be on its way while the hero still moves (the
    // hands' delay, part of the measured rise, runs alongside the lane change).
    const int ready = steps(std::max(0.0f, riseSeconds_ - settings.reactionSeconds) + 0.05f);
    const int gap = steps(settings.gestureGap);
    constexpr float kMargin = 0.03f;

    for (int lane = 0; lane < kLanes; ++lane) {
        auto& hard = hard_[static_cast<std::size_t>(lane)];
        auto& any = any_[static_cast<std::size_t>(lane)];
        auto& busy = busy_[static_cast<std::size_t>(lane)];
        hard.fill(0);
        any.fill(0);
        busy.fill(0);
        const LaneView& view = lanes_[static_cast<std::size_t>(lane)];
        for (int i = 0; i < view.count; ++i) {
            const Obstacle& o = view.items[static_cast<std::size_t>(i)];
            if (o.farZ < heroBackZ_) continue;
            const float c = std::max(o.closing, 1.0f);
            const float in = (o.nearZ - heroFrontZ_) / c - kMargin;
            const float out = (o.farZ - heroBackZ_) / c + kMargin;
            const Pass pass = Classify(o);
            for (int k = std::max(0, steps(in) - 1); k <= std::min(K, steps(out)); ++k) {
                any[static_cast<std::size_t>(k)] = 1;
                if (pass == Pass::block) hard[static_cast<std::size_t>(k)] = 1;
            }
            if (pass != Pass::block) {
                // The jump or roll must be swiped about riseSeconds before the barrier arrives.
                const int act = steps(in + kMargin - riseSeconds_);
                for (int k = std::max(0, act - gap); k <= std::min(K, act + gap); ++k)
                    busy[static_cast<std::size_t>(k)] = 1;
            }
        }
    }

    auto better = [](const PlanValue& a, const PlanValue& b) {
        return a.steps > b.steps || (a.steps == b.steps && a.moves < b.moves);
    };
    // Whether a lane is free over steps [from, to]: counts of busy steps before each step, so each
    // question is one subtraction rather than a walk over the steps.
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        auto& before = anyBefore_[lane];
        before[0] = 0;
        for (std::size_t k = 0; k <= static_cast<std::size_t>(K); ++k)
            before[k + 1] = static_cast<std::uint8_t>(before[k] + any_[lane][k]);
    }
    auto clear = [&](int lane, int from, int to) {
        const int last = std::min(K, to);
        if (from > last) return true;
        const auto& before = anyBefore_[static_cast<std::size_t>(lane)];
        return before[static_cast<std::size_t>(last) + 1] == before[static_cast<std::size_t>(from)];
    };
    // Past the last step anything marks, every lane lives to the end by staying put (a move would only add
    // one), so the search starts there.
    int lastMarked = -1;
    for (int k = K; k >= 0 && lastMarked < 0; --k)
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            if (any_[lane][static_cast<std::size_t>(k)] || hard_[lane][static_cast<std::size_t>(k)] ||
                busy_[lane][static_cast<std::size_t>(k)])
                lastMarked = k;
    const int firstSearched = std::max(lastMarked, 0);
    for (int k = K; k > firstSearched; --k)
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            values_[lane][static_cast<std::size_t>(k)] = PlanValue{K, 0, 0};
    Plan plan;
    for (int k = firstSearched; k >= 0; --k) {
        for (int lane = 0; lane < kLanes; ++lane) {
            PlanValue& v = values_[static_cast<std::size_t>(lane)][static_cast<std::size_t>(k)];
            if (hard_[static_cast<std::size_t>(lane)][static_cast<std::size_t>(k)]) {
                v = PlanValue{k, 0, 0};
                continue;
            }
            v = k == K ? PlanValue{K, 0, 0}
                       : values_[static_cast<std::size_t>(lane)][static_cast<std::size_t>(k) + 1];
            v.move = 0;
            if (busy_[static_cast<std::size_t>(lane)][static_cast<std::size_t>(k)]) continue;
            if (!clear(lane, k, k + leave)) continue;  // the body cannot get out of this lane in time
            // Left first, then right: on a tie the earlier side stays the choice.
            const auto consider = [&](int side) {
                const int to = lane + side;
                if (!clear(to, k, k + hold + ready)) return;
                PlanValue next = k + hold >= K
                                     ? PlanValue{K, 0, 0}
                                     : values_[static_cast<std::size_t>(to)]
                                              [static_cast<std::size_t>(k) + static_cast<std::size_t>(hold)];
                next.moves += 1;
                next.move = side;
                if (k == 0 && lane == current)
                    plan.moveSurvives[side > 0 ? 1 : 0] = next.steps >= K && next.moves <= 1;
                if (better(next, v)) v = next;
            };
            if (lane > 0) consider(-1);
            if (lane + 1 < kLanes) consider(1);
        }
    }
    const PlanValue& root = values_[static_cast<std::size_t>(current)][0];
    plan.move = root.move;
    plan.survives = root.steps >= K;
    return plan;
}

float AutoplayBot::LandingIn(double now) const {
    // A jump ends about airSeconds after its swipe; a fall without a jump of ours is short.
    if (jumpAt_ < 0) return 0.3f;
    return std::max(0.0f, airSeconds_ + 0.1f - static_cast<float>(now - jumpAt_));
}

// ---- the run ----

void AutoplayBot::PlayRun() {
    GameObject* hero = Modules::scene.mainCharacter.Get();
    if (!hero || !physics_) return;
    const double now = world_.time().timeAsDouble();
    const Vec3 p = hero->transform()->position();
    if (!inRun_) {
        // A new run or a revival: the hero stands in the middle lane.
        inRun_ = true;
        targetLane_ = NearestLane(p.x);
        jumpAt_ = rollAt_ = -1;
        lookedAt_ = -1;
        for (LaneView& view : lanes_)
            view.count = 0;
    }

    // The body: the hero's own box, found by a query on its layer.
    Bounds body{{p.x - 0.5f, p.y, -0.5f}, {p.x + 0.5f, p.y + 2.0f, 0.5f}};
    physics_->OverlapSphere(p + Vec3{0, 1, 0}, 1.0f, heroMask_, overlaps_);
    bool first = true;
    for (const Collider* c : overlaps_) {
        if (c->isTrigger) continue;
        const Bounds b = c->bounds();
        if (first) {
            body = b;
            first = false;
        } else {
            body.min = Vec3{std::min(body.min.x, b.min.x), std::min(body.min.y, b.min.y),
                            std::min(body.min.z, b.min.z)};
            body.max = Vec3{std::max(body.max.x, b.max.x), std::max(body.max.y, b.max.y),
                            std::max(body.max.z, b.max.z)};
        }
    }
    heroFrontZ_ = body.max.z;
    heroBackZ_ = body.min.z;
    // The ground under the feet (a train roof counts).
    float ground = body.min.y;
    if (auto hit = physics_->Raycast({p.x, body.min.y + 0.3f, 0}, {0, -1, 0}, 80.0f, groundMask_))
        ground = hit->point.y;
    else
        ground = body.min.y - 80.0f;
    const bool airborne = body.min.y - ground > 0.3f;

    // A flight (jetpack, hoverbike, trampoline) holds the hero far above whatever lies under it.
    const bool flying = body.min.y - ground > kFlightAbove;

    MeasureHero(p, ground, body);
    LookAhead(p, airborne && jumpAt_ >= 0 ? jumpGround_ : ground);
    if (now - pickupsAt_ >= kPickupScanEvery || flying != flying_) {
        ScanPickups(flying ? body.min.y : ground, flying);
        pickupsAt_ = now;
        flying_ = flying;
    }

    const int laneNow = NearestLane(p.x);
    // A swipe the hero did not take (in a flight, or buffered and dropped) leaves it where it was.
    const bool overdue = now - moveSentAt_ > static_cast<double>(kLaneWidth / std::max(laneSpeed_, 1.0f) +
                                                                 0.3f + settings.reactionSeconds);
    const bool changing = std::fabs(p.x - LaneX(targetLane_)) > 0.3f && !overdue;
    if (!changing) targetLane_ = laneNow;
    if (!GestureReady()) return;

    // In a flight nothing below is in the way: the bot steers for the lane with the most laid at its height.
    if (flying) {
        if (changing) return;
        int best = laneNow;
        for (int l = 0; l < kLanes; ++l)
            if (pickupWeight_[static_cast<std::size_t>(l)] >
                pickupWeight_[static_cast<std::size_t>(best)] + 0.5f)
                best = l;
        if (best != laneNow) {
            const int move = best < laneNow ? -1 : 1;
            Send(move < 0 ? Gesture::left : Gesture::right);
            targetLane_ = laneNow + move;
            moveSentAt_ = now;
        }
        return;
    }

    // 1. The lane: follow the plan that survives longest with the fewest moves; with time to spare, go
    // for pickups.
    const int lane = changing ? targetLane_ : laneNow;
    if (!changing) {
        const Plan plan = PlanLanes(laneNow);
        int move = plan.move;
        if (move == 0 && plan.survives) {
            // What lies that way: the richest lane on that side (a power-up two lanes off draws too).
            float best = pickupWeight_[static_cast<std::size_t>(laneNow)] + 3;
            for (int side : {-1, 1}) {
                if (!plan.moveSurvives[side > 0 ? 1 : 0]) continue;
                for (int other = laneNow + side; other >= 0 && other < kLanes; other += side)
                    if (pickupWeight_[static_cast<std::size_t>(other)] > best) {
                        best = pickupWeight_[static_cast<std::size_t>(other)];
                        move = side;
                    }
            }
        }
        if (move != 0) {
            Send(move < 0 ? Gesture::left : Gesture::right);
            targetLane_ = laneNow + move;
            moveSentAt_ = now;
            return;
        }
    }

    // 2. The next thing in the lane: jump it, roll under it, or, when nothing else is left, try both.
    const LaneView& view = lanes_[static_cast<std::size_t>(lane)];
    for (int i = 0; i < view.count; ++i) {
        const Obstacle& o = view.items[static_cast<std::size_t>(i)];
        if (o.farZ < heroBackZ_) continue;
        const float t = TimeTo(o);
        switch (Classify(o)) {
            case Pass::jump:
                if (!airborne && t <= riseSeconds_ + 0.05f) {
                    Send(Gesture::up);
                    jumpAt_ = now;
                    jumpGround_ = ground;
                    jumpCleared_ = false;
                } else if (airborne && t > settings.gestureGap + riseSeconds_ + 0.1f &&
                           LandingIn(now) > t - riseSeconds_ - 0.1f &&
                           LandingIn(now) < t + (o.farZ - o.nearZ) / std::max(o.closing, 1.0f) + 0.1f) {
                    // Coming down from the last jump just as the next barrier arrives: a swipe down slams
                    // the hero to the ground in time to jump again.
                    Send(Gesture::down);
                    rollAt_ = now;
                    rollLow_ = false;
                    jumpAt_ = -1;
                }
                break;
            case Pass::roll:
                // A roll already on its way that lasts until the bar is behind needs no second swipe (one
                // would only hold the hands from the next move).
                if (t <= 0.15f + Latency() &&
                    !(rollAt_ >= 0 &&
                      rollAt_ + static_cast<double>(rollSeconds_) >
                          now + static_cast<double>(t + (o.farZ - o.nearZ) / std::max(o.closing, 1.0f) +
                                                    0.05f))) {
                    Send(Gesture::down);
                    rollAt_ = now;
                    rollLow_ = false;
                }
                break;
            case Pass::block:
                if (t <= riseSeconds_ + 0.1f) {
                    if (!airborne && o.top <= 5.3f) {
                        Send(Gesture::up);  // perhaps onto it
                        jumpAt_ = now;
                        jumpGround_ = ground;
                        jumpCleared_ = false;
                    } else if (o.bottom >= 1.2f) {
                        Send(Gesture::down);
                        rollAt_ = now;
                        rollLow_ = false;
                    }
                }
                break;
        }
        return;  // only the nearest thing ahead matters now
    }
}

}  // namespace qr
