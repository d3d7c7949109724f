// HeroController: the playable character. One instance (on Modules::scene.mainCharacter) is the runner of the
// current run; the others are display copies on the pages. Split by job into four files:
// hero_movement.cpp + hero_collisions.cpp (movement, contacts), hero_powerups.cpp, hero_animation.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "game/runner/hero_clip_slots.h"
#include "game/runner/type_ani_run.h"
#include "game/state/hero_controller_api.h"
#include "game/state/lanes.h"
#include "game/state/type_falling.h"
#include "game/state/type_items.h"

namespace qr {

class Collider;
class BoxCollider;
class Rigidbody;
class Animation;
class HuanpiAni;

// The hero's movement state; the chaser records and replays it. Rolling and lane changes are tracked by
// the movement flags, so only run, jump and the fall states are ever assigned.
enum class StatusHero : std::int32_t {
    idle = 0,
    run = 1,
    jump = 2,
    down = 3,
    left = 4,
    right = 5,
    fall = 6,
    fallA = 7,  // crashed front or back
    fallB = 8,  // thrown back by a barrier during a bounce back, or stopped after an online race
    fallC = 9,  // caught by the police
};

// The hero's movement read as states from its movement flags (mesStart*/done*, isDown, checkFalling and
// the flights): one place that names what their combinations mean, for the bot, the tests and the next
// features. The flags stay the truth; nothing stores these.
enum class SidewaysMotion { inLane, changingLane, bouncingBack };
enum class VerticalMotion { onGround, rising, falling, rolling, flying };
struct HeroMotion {
    SidewaysMotion sideways = SidewaysMotion::inLane;
    VerticalMotion vertical = VerticalMotion::onGround;
};

// The side of the hero a contact touched (top is never assigned).
enum class TypeCollider : std::int32_t { top = 0, bottom = 1, right = 2, left = 3, front = 4, slower = 5 };

class HeroController : public IHeroController, public HeroClipSlots {
  public:
    // ---- movement and jumping ----
    // Per-character settings (the character templates may override them).
    Ref<GameObject> pointCheckRay;        // at the feet: origin of the ground and ceiling rays
    float moveLeftRight = Lanes::kWidth;  // lane width: lane i (-1, 0, 1) lies at x = i * moveLeftRight
    float speedMoveLeftRight = 1;         // lane-change speed factor
    float speedMoveBack = 1;              // bounce-back speed factor
    float numSpeedAct = 2;                // action speed factor, multiplies every movement speed
    float jumpNormalHeight = 5, speedJumpNormal = 1;   // above the take-off point
    float jumpPowerHeight = 7, speedJumpPower = 1;     // super jump (sneakers), above the take-off point
    float jumpRocketHeight = 20, speedJumpRocket = 1;  // jetpack flight height (absolute y)
    float jumpJumperHeight = 20, speedJumpJumper = 1;  // trampoline flight height (absolute y)
    float jumpCableHeight = 20, speedJumpCable = 1;    // hoverbike flight height (absolute y)
    float jumpBonusHeight = 10, speedJumpBonus = 1;    // bonus-road take-off height (absolute y)
    float balloonHeight = 100, speedBalloonFly = 1;    // balloon ride
    Ref<GameObject> myCollider;                        // carries the body collider; a roll halves it

    // Runtime state.
    float originScaleY = 1, originScaleX = 1, originPointY = 0.5f;  // myCollider as first seen
    StatusHero statusHero = StatusHero::run;
    int onlyShowMenu = 0;  // 0 the runner, 1 or 2 a display copy
    int addMoreMove = 0;   // buffered swipe: 0 none, 1 left, 2 right, 3 up, 4 down (latest wins)
    bool isDown = false;   // rolling
    bool mesStartMove = false;
    float speedMove = 1;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;
    int sightCheckMove = 1;
    bool mesStartJump = false;
    float speedJump = 1;
    bool doneJumpHero = true;
    bool checkFalling = false;  // airborne without an ascent: a contact from below is a landing
    float timeLerpJump = 100;
    float maxHeightJump = 100;
    float timeBeginJump = 1;  // ascent slow-down divisor, 1 at take-off, growing per frame to 1.5
    float timeFallJumper = 2, countTimeFallJumper = 0;
    float timeFallPower = 0.3f, countTimeFallPower = 0;
    float timeFallNormal = 0.2f, countTimeFallNormal = 0;
    bool hideMeshBonus = false;  // the body is hidden during the bonus-road transition
    bool overBonusRoad = false;
    bool mesStartBack = false;
    float speedBack = 1;
    bool doneBackHero = true;
    int sightCheckBack = 1;
    int handleJumpSkisWall = 0;  // hoverboard wall ride: 0 none, 1 left wall, 2 right wall
    Vec3 oldPointBefore;         // lane anchor: x of the lane the hero is in or comes from, height then
    int numberLaneOld = 0;
    int numberLaneNew = 0;
    // Balloon ride.
    Ref<GameObject> myHotAirBalloon;
    float speedFlying = 1, timeFlying = 0, runTimeFlying = 0;
    bool isFlying = false, mesFlyBalloon = false;

    void Awake() override;
    void Update() override;

    void MoveLeft(bool checkMoreMove) override;
    void MoveRight(bool checkMoreMove) override;
    void MoveUp(bool checkMoreMove) override;
    void MoveDown(bool checkMoreMove) override;
    void SetupShowMenu(int indexValue) override;
    void MakePowerUpProps() override;
    void ReStart() override;
    Vec3 GetOldPoint() const { return oldPointBefore; }
    // The movement flags read as states (see HeroMotion).
    HeroMotion Motion() const;
    float GetGroundNear() override;

    void JumpHero();
    void BackHero(float timeMore);
    void GetCollWhenBack();
    void HandleOnTerrain();
    void AutoControlLast();
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    void SetRigibodyNormal();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    bool CheckNearGround(float heightCheck);
    void RemoveSpeedSlow();
    void RunMoveHero();
    void RunJumpHero();
    void RunBackHero();
    void SetDoneMoveLeftRight();
    void SetFallJumpHero();
    void SetDoneBackHero();
    Rigidbody* body() const;  // null on a display copy

    // ---- collisions, falls and revival ----
    TypeCollider typeCollider = TypeCollider::front;
    ObjectId checkEnterExitCol{};              // the object the hero stands on
    std::vector<Ref<Collider>> listCollCheck;  // barriers near the hero when a bounce back started

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void ColliderWithBarrier(TypeFalling typeDie);
    void ColliderObjectSlowSpeed();
    void RebornSkis();
    void UpdateFarEnemy();
    void ShowBoxSaveMe();
    void ShowPanelCrack();
    void SetStopGame();
    void SetBackObjectFollow();
    void DestroyBalloon();
    void ButtonStopRecord() {}  // the screen recording hook: empty in the game, the call points stay

    // ---- power-ups ----
    // Pickup state.
    std::string valueChallenge;  // letter of the challenge token just touched
    int indexChallenge = -1;     // its place in the word
    Ref<GameObject> itemCamera;  // a gate the camera looks at (off the track until the shot ends)
    Ref<GameObject> skisHide;    // the hoverboard model hidden during a flight
    Ref<GameObject> skisNow;     // the hoverboard model ridden now

    // A pickup's trigger: only in play, only objects with an ItemInformation.
    void OnTriggerEnter(Collider& other) override;
    // Applies a pickup; pointXItems: the pickup's x; useBuy: started from an in-run consumable button.
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    // The double tap: ride a hoverboard.
    void UseSkis() override;
    // The ends of the power-ups; setAni false skips the clip and running-mode change.
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveJumperItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void RemoveXPointItem();
    // Ends the timer panel(s) of one power-up at the next physics step (which ends the power-up).
    void RemoveProgress(TypeItems codeItem);
    // Whether a jetpack or hoverbike timer panel exists (the flight holds its height until it is gone).
    bool HasFlightPanel() const;
    // Before a revival: the props go and the multiplier loses what the running multiplier added.
    void ResetItemUse();
    // Snaps to the lane of a pickup at x = pointXItems.
    void SetLaneFollowItem(float pointXItems);
    // A flight's faster track, speed lines and wide body, and their end.
    void CreateEffectItemFly(float factor);
    void RemoveEffectItemFly();
    // The power-up side of a flight's start (the clip side is SetAniAddRocket / Cable / Jumper).
    void SetItemAddRocket();
    void SetItemAddCable();
    void SetItemAddJumper();
    void UpdateXPoint();                 // the multiplier text, shortly after a change
    void CheckCeintBlock();              // every 0.5 s: no hoverbike under a roof
    void RemoveGuide();                  // the end of the tutorial panel
    void HidePanelChallenge();           // the delayed hiding of the challenge panel
    void PlaySparksSkis(bool leftSide);  // the ridden board's sparks on that side
    void DestroyItemCamera();            // the gate of a finished gate shot goes
    // Points the power-up hooks (timer panels, magnet query, revival reset) at this code. Idempotent; the
    // runner's entry points call it, and so may Awake.

    // ---- animation selection ----
    // Clip slots are set on the character template; an unset slot (or empty list) plays nothing. Lists
    // hold alternatives, one drawn uniformly (world random) each time. The menu clips aniIdleMenu,
    // aniActionMenu and aniOhNoMenu are clip names on IHeroController: the pages play them by name.
    Ref<HuanpiAni> ha;       // optional: mirrors every clip played, by name, to a state-machine animator
    Ref<Animation> aniHero;  // the character's clip player
    // The clip slots themselves are the HeroClipSlots base (game/runner/hero_clip_slots.h).
    float numSpeedAni = 3;                            // animation speed factor
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;  // kind of the clip last started
    TypeAniRun typeAniRun = TypeAniRun::runNormal;    // current running mode (runNormal ... runBonus)

    // Plays a clip on the runner: speed = numSpeedAni * speedMore + speedAdd, capped at maxSpeed unless
    // it is -1. Nothing (and mesAniRunNow unchanged) without a clip player or clip. The name form plays
    // a clip already added to the player (the menu clips).
    void CallAniNew(const ClipPtr& clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    void CallAniNew(std::string_view clipName, TypeAniRun typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    float CallAniMenu(std::string_view clip, float speedAni, bool loopAni) override;
    void ReturnRunBasic();  // per-frame clip check, first thing in the runner's frame update
    void SetReturnRunBasic(bool autoReturn);
    void SetAniFalling();  // fall clip of the mode; statusHero = fall
    // The clip of each action in the current running mode (the actions call these).
    void PlayAniRun();                // the running loop of typeAniRun
    void PlayAniJump();               // jump (super jump with usePower)
    void PlayAniDown();               // roll
    void PlayAniSide(bool left);      // side step
    void PlayAniSkisWall(bool left);  // hoverboard wall ride on a left / right wall
    void PlayAniDie(TypeFalling typeDie);
    void PlayAniSeeSide();  // look-back after a bounce back, left or right with equal chance
    // Running-mode changes for the power-ups.
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniUseSkis();  // the mode change and summon clip of the hoverboard start
    void SetAniRemoveSkis();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void SetAniRemoveJumperRocketCable();
    void SetAniAfterFall();
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;
    // The base running mode of the power-ups held: skis and magnet, skis, magnet or normal.
    static TypeAniRun BaseAniRun();
    // The running loop slot of a mode (null for runBonus and the one-shot kinds).
    const ClipPtr& RunClipOf(TypeAniRun mode) const;

  private:
    // ---- movement and jumping (private) ----
    void MoveHero(bool left);
    void MoveSide(bool left, bool checkMoreMove);
    void SetRigibodyAscent();
    void SetRigibodyFlight();
    void SetRigibodyBounce();
    void SetHeroPosition(Vec3 position);
    Vec3 HeroPosition() const;
    Vec3 FeetPosition() const;
    bool IsFlying() const;
    void ShowGuide(int stepFrom, int textKind, float arrowAngle, bool hideArrow);
    void TakeOriginCollider();
    bool originTaken_ = false;

    // ---- collisions, falls and revival (private) ----
    TypeCollider ClassifyContact(const Collision& collision, GameObject& other);
    std::vector<Collider*> queryScratch_;  // reused by the overlap queries, so no allocation per call
};

}  // namespace qr
