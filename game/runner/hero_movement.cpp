// HeroController: lanes, lane change, jumps and their variants, roll, bounce back, ground checks, landing,
// buffered swipes and the tutorial prompts the moves advance.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/ui/text.h"
#include "game/runner/hero_controller.h"
#include "game/state/balloon_ride.h"
#include "game/state/camera_controller_api.h"
#include "game/state/follow_camera.h"
#include "game/state/modules.h"
#include "game/state/race_room.h"
#include "game/state/run_end_service.h"
#include "game/state/run_stats.h"
#include "game/state/scene_components.h"
#include "game/track/barrier_information.h"
#include "game/track/bonus_road_down.h"

namespace qr {
namespace {

// Rays of the hero leave its own body out: a probe from its feet starts on its own collider's face.
LayerMask RayMask() {
    const int hero = Layers::NameToLayer("TPW-Hero");
    // Without a layer of that name there is nothing to leave out, so the rays test all layers.
    return hero >= 0 ? ~LayerMask::Of(hero) : LayerMask::All();
}

// Trampoline, jetpack and hoverbike count as flights here; the balloon ride has its own flag,
// mesFlyBalloon, which callers test separately where it matters.
bool Flying() {
    return Modules::run.useJumper || Modules::run.useRocket || Modules::run.useCable;
}

PhysicsWorld* Physics(World& world) {
    return world.FindSystem<PhysicsWorld>();
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------------

void HeroController::Awake() {
    TakeOriginCollider();
}

// Records the full size of the body collider once. It has to run before a roll halves the
// collider, or the halved values would be restored as the full size; MoveDown therefore calls it
// again just before scaling. With no collider set, originTaken_ stays false and a later call tries
// again.
void HeroController::TakeOriginCollider() {
    if (originTaken_) return;
    GameObject* collider = myCollider.Get();
    if (!collider) return;
    originScaleY = collider->transform()->localScale().y;
    originScaleX = collider->transform()->localScale().x;
    originPointY = collider->transform()->localPosition().y;
    originTaken_ = true;
}

Rigidbody* HeroController::body() const {
    return GetComponent<Rigidbody>();
}

Vec3 HeroController::HeroPosition() const {
    return transform()->position();
}

// Drops z, so a move written through here keeps the hero at z 0 and changes only lane position and
// height.
void HeroController::SetHeroPosition(Vec3 position) {
    transform()->SetPosition({position.x, position.y, 0});
}

Vec3 HeroController::FeetPosition() const {
    GameObject* point = pointCheckRay.Get();
    return point ? point->transform()->position() : HeroPosition();
}

// The order of the tests settles overlaps. A bounce back outranks a lane change, because BackHero
// can leave doneMoveLeftRight false. A roll outranks falling, because MoveDown in mid-air leaves
// checkFalling as it was. The hang at the top of a jump still reads as rising, since mesStartJump
// is cleared only when the fall begins.
HeroMotion HeroController::Motion() const {
    HeroMotion motion;
    if (mesStartBack)
        motion.sideways = SidewaysMotion::bouncingBack;
    else if (mesStartMove || !doneMoveLeftRight)
        motion.sideways = SidewaysMotion::changingLane;
    if (isDown)
        motion.vertical = VerticalMotion::rolling;
    else if (Flying() || mesFlyBalloon)
        motion.vertical = VerticalMotion::flying;
    else if (mesStartJump)
        motion.vertical = VerticalMotion::rising;
    else if (checkFalling || !doneJumpHero)
        motion.vertical = VerticalMotion::falling;
    return motion;
}

bool HeroController::IsFlying() const {
    return Flying();
}

void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue <= 0) return;
    // A display copy has no body: every movement call finds nothing to move.
    if (Rigidbody* rb = body()) world().Destroy(rb);
    if (GameObject* collider = myCollider.Get()) world().Destroy(collider);
    // Kind 2 also loses its shadow components; kind 1 keeps them.
    if (indexValue >= 2) {
        if (auto* shadow = GetComponent<IShadowFixed>()) world().Destroy(shadow);
        if (auto* shadow = GetComponent<BlobShadow>()) world().Destroy(shadow);
    }
}

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    Modules::Service<IFollowCamera>().ResetTimeFollow();
    mesStartMove = mesStartJump = mesStartBack = false;
    // Set before ResetDown: ending a roll goes through SetFallingAfterAction, which leaves the
    // body mode alone while doneJumpHero is false.
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    ResetDown(false, false);
    numberLaneNew = numberLaneOld = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    // Only x returns to the middle lane; the height is kept and the push below sends the hero down
    // to the ground.
    SetHeroPosition({0, HeroPosition().y, 0});
    oldPointBefore = {0, HeroPosition().y, 0};
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7);
    typeAniRun = TypeAniRun::runNormal;
    statusHero = StatusHero::run;
    PlayAniRun();
    // Pending timed calls go first, so restarting twice does not leave two CheckCeintBlock repeats
    // running.
    CancelInvoke();
    Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules::tuning.timeFarEnemy));
    InvokeRepeating(&HeroController::CheckCeintBlock, 0.5f, 0.5f);
}

// ---- per frame ----------------------------------------------------------------------------------------

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules::run.statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    // The lane change writes x and keeps y, the jump writes y and keeps x, so both can run in one
    // frame and add up to a diagonal. The bounce back writes x too, but BackHero clears
    // mesStartMove, so the two do not pull against each other.
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    if (mesFlyBalloon) Modules::Service<IBalloonRide>().RunFlyBalloon(*this);
    // JumpHero and BackHero put the body to sleep to stop it dead; it is woken here so that
    // physics goes on simulating it.
    if (Rigidbody* rb = body(); rb && rb->IsSleeping()) rb->WakeUp();

    if (Modules::run.statusGame != StatusGame::play) return;
    const Vec3 p = HeroPosition();
    // Tested before the world limits below and left with a return, so dropping off the bonus road
    // leads back to the track instead of ending the run.
    if (Modules::run.useBonus && p.y < -5) {
        Modules::Service<IBalloonRide>().SetDownBonusRoad(*this, 0);
        return;
    }
    if (p.y < -50 || p.x > 10 || p.x < -10) {
        if (Modules::run.startViewOnline) {
            // Out of the world in a race: the race is lost, as by a crash (the result screen follows).
            Modules::run.statusGame = StatusGame::over;
            Modules::Service<IRaceRoom>().LeaveRoom();
            return;
        }
        // Out of the world: the run ends at once, without the save-me offer.
        RunStats::FellOutOfWorld();
        Modules::Service<IRaceRoom>().ResetRoom();
        Modules::run.statusGame = StatusGame::over;
        Modules::Service<IRunEnd>().HandleGameOver();
    }
}

// ---- body modes and pushes ----------------------------------------------------------------------------

void HeroController::SetRigibodyNormal() {
    if (Rigidbody* rb = body()) {
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->interpolation = RigidbodyInterpolation::Interpolate;
    }
}

void HeroController::SetRigibodyAscent() {
    if (Rigidbody* rb = body()) {
        rb->isKinematic = false;
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::None;
    }
}

void HeroController::SetRigibodyFlight() {
    if (Rigidbody* rb = body()) {
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::None;
    }
}

// Gravity is off while RunBackHero moves the hero sideways, so the height holds until
// SetDoneBackHero restores the normal mode.
void HeroController::SetRigibodyBounce() {
    if (Rigidbody* rb = body()) {
        rb->isKinematic = false;
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::Interpolate;
    }
}

// Gives the hero a fixed downward speed. The old velocity is cleared first, so repeated calls do
// not add up, and a velocity change ignores mass. With value 7, speedGame 1 and numSpeedAct 2 the
// hero moves down at 14 units per second; a higher speedGame shortens falls in proportion.
void HeroController::AddForceHero(float value) {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->SetVelocity(Vec3::Zero());
    rb->SetAngularVelocity(Vec3::Zero());
    rb->AddForce({0, -value * Modules::run.speedGame * numSpeedAct, 0}, ForceMode::VelocityChange);
    rb->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->SetVelocity(Vec3::Zero());
    rb->SetAngularVelocity(Vec3::Zero());
    if (sleep) rb->Sleep();
}

void HeroController::RemoveSpeedSlow() {
    // Only a slow-down is undone; a factor above 1 stays.
    if (Modules::run.speedAddMoreUse < 1) Modules::run.speedAddMoreUse = 1;
}

// ---- tutorial -----------------------------------------------------------------------------------------

void HeroController::ShowGuide(int stepFrom, int textKind, float arrowAngle, bool hideArrow) {
    // A prompt advances only when its own move is made at its own step: left at step 0, right at
    // 1, up at 2, down at 3. A repeated or out-of-order swipe changes nothing. The text shown is
    // for the next move, so a left swipe at step 0 brings up playSwipeRight.
    if (Modules::profile.gameGuide != "YES" || Modules::run.stepGuide != stepFrom) return;
    // The step advances even when there is no panel to update, so the tutorial does not depend on
    // the panel being present.
    Modules::run.stepGuide = stepFrom + 1;
    GameObject* panel = Modules::scene.panelGameGuide.Get();
    if (!panel) return;
    static constexpr const char* kTexts[] = {"playSwipeRight", "playSwipeUp", "playSwipeDown",
                                             "playUseHoverboard"};
    if (Transform* text = panel->transform()->Find("TextGuide"))
        if (auto* label = text->gameObject()->GetComponent<ui::Text>())
            label->SetText(Modules::GetText(kTexts[textKind]));
    if (Transform* arrow = panel->transform()->Find("ArrowGuide")) {
        if (hideArrow)
            arrow->gameObject()->SetActive(false);
        else
            arrow->SetLocalEulerAngles({0, 0, arrowAngle});
    }
}

// ---- lane change --------------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) {
    MoveSide(true, checkMoreMove);
}

void HeroController::MoveRight(bool checkMoreMove) {
    MoveSide(false, checkMoreMove);
}

void HeroController::MoveSide(bool left, bool checkMoreMove) {
    if (onlyShowMenu > 0 || !body() || Modules::run.statusGame != StatusGame::play) return;
    // A swipe during a lane change or bounce back is remembered instead of run, replacing an
    // earlier one. With checkMoreMove false it is dropped.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = left ? 1 : 2;
        return;
    }
    // From an outer lane the move aims at the side wall (lane ±2), unless the tutorial or a flight holds
    // the hero in the three lanes.
    const bool outer = left ? numberLaneOld < 0 : numberLaneOld > 0;
    if (outer && (Modules::profile.gameGuide == "YES" || Modules::run.useBonus || Flying())) return;
    if (left)
        ShowGuide(0, 0, 180, false);
    else
        ShowGuide(1, 1, 270, false);
    Modules::PlayAudioClipFree(Modules::sounds.audioSwipeMove, false);
    MoveHero(left);
}

void HeroController::MoveHero(bool left) {
    // During a wall ride the target lane falls back to the lane the ride started from. A swipe
    // into the wall being ridden is ignored; one away from it goes on as a normal change from that
    // lane.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((left && handleJumpSkisWall == 1) || (!left && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    Modules::Service<IFollowCamera>().ResetTimeFollow();
    // The anchor takes the exact lane centre rather than the current x, so a bounce back returns
    // to the centre and small offsets do not build up.
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, HeroPosition().y, 0};
    doneMoveLeftRight = false;
    numberLaneNew = numberLaneOld + (left ? -1 : 1);
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
    if (!doneJumpHero && !Flying()) return;  // the jump clip keeps playing
    // A falling hero keeps the fall clip while changing lanes.
    if (!checkFalling) PlayAniSide(left);
}

void HeroController::RunMoveHero() {
    if (Modules::run.statusGame == StatusGame::flyScene ||
        Modules::run.statusGame == StatusGame::bonusEffect) {
        mesStartMove = false;
        return;
    }
    // stopMoveLeftRight holds the sideways movement without clearing mesStartMove; MoveHero resets
    // it for the next change.
    if (!mesStartMove || stopMoveLeftRight) return;
    const Vec3 p = HeroPosition();
    const Vec3 target{static_cast<float>(numberLaneNew) * moveLeftRight, p.y, 0};
    const Vec3 next = Vec3::MoveTowards({p.x, p.y, 0}, target, speedMove * time().deltaTime());
    SetHeroPosition(next);
    // The sign makes one test serve both directions. With lanes 3 apart, moving left from 0 to -3
    // has sign -1: at x -1 the product is (-3 + 1) * -1 = 2 and the move goes on; at -3 it is 0
    // and the change is done.
    if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    const Vec3 lane{static_cast<float>(numberLaneNew) * moveLeftRight, HeroPosition().y, 0};
    SetHeroPosition(lane);
    // Until this point numberLaneOld names the lane being left, which is why a bounce back before
    // arrival returns there.
    numberLaneOld = numberLaneNew;
    oldPointBefore = lane;
    // The side step may have ended past the edge of what the hero stood on, so the ground is
    // checked and a fall started if it is too far down. The buffered swipe comes last, because
    // MoveSide needs doneMoveLeftRight set and counts from the new numberLaneOld.
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// ---- jump ---------------------------------------------------------------------------------------------

void HeroController::MoveUp(bool checkMoreMove) {
    if (onlyShowMenu > 0 || !body() || Modules::run.statusGame != StatusGame::play) return;
    // A lane change does not block a jump; a bounce back, an unfinished jump or a clip that
    // forbids it does, and then the swipe is buffered.
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    ShowGuide(2, 2, 90, false);
    Modules::PlayAudioClipFree(Modules::sounds.audioSwipeUp, false);
    JumpHero();
    PlayAniJump();
    statusHero = StatusHero::jump;
}

// Prepares an ascent, which RunJumpHero then carries out frame by frame. The values of a normal
// jump are written first and the first matching mode below overrides them. From y 0 a normal jump
// peaks at 5 and a super jump at 7, while flights and the bonus road aim at an absolute height,
// such as 20 for the jetpack, wherever the hero starts.
void HeroController::JumpHero() {
    Rigidbody* rb = body();
    if (!rb) return;
    // Clears what is left of a fall or push, so it does not work against the ascent.
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const Vec3 p = HeroPosition();
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, p.y, 0};

    rb->isKinematic = false;
    countTimeFallNormal = 0;
    speedJump = numSpeedAct * speedJumpNormal;
    timeLerpJump = 1;
    maxHeightJump = p.y + jumpNormalHeight;

    if (Modules::run.statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        // As a kinematic body the hero is not moved by forces or contacts on the way up;
        // SetFallJumpHero makes it dynamic again for the fall.
        rb->isKinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpBonusHeight;
        Modules::run.startBonusRoad = false;
        if (GameObject* panel = Modules::scene.panelBGEffectBonus.Get()) {
            panel->SetActive(true);
            FireTrigger(*panel, "TriOpen");
        }
    } else if (Modules::run.useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        rb->isKinematic = true;
        countTimeFallJumper = 0;
        maxHeightJump = jumpJumperHeight;
        timeLerpJump = 0.03f;
        Modules::PlayAudioClipFree(Modules::sounds.audioTrapoline, false);
    } else if (Modules::run.useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        rb->isKinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpRocketHeight;
        Modules::PlayAudioClipFree(Modules::sounds.audioRocket, false);
    } else if (Modules::run.useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        rb->isKinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpCableHeight;
        Modules::PlayAudioClipFree(Modules::sounds.audioCable, false);
    } else if (Modules::run.usePower) {
        // The super jump needs head room: a ceiling within 3.6 above its apex keeps the normal jump.
        bool headRoom = true;
        if (PhysicsWorld* physics = Physics(world())) {
            const Vec3 from = FeetPosition();
            // With the hero at y 0 and jumpPowerHeight 7, a hit at y 10.6 or lower refuses the
            // super jump. No hit leaves headRoom true.
            if (auto hit = physics->Raycast(from, Vec3::Up(), kInfinity, RayMask()))
                headRoom = hit->point.y > p.y + jumpPowerHeight + 3.6f;
        }
        if (headRoom) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = p.y + jumpPowerHeight;
        }
        // Reset whether or not there was head room: SetFallJumpHero goes by usePower alone, so a
        // jump kept at normal height also gets the longer hang.
        countTimeFallPower = 0;
    }

    // Stays false through the ascent, the hang and the fall until the landing, so a second swipe
    // up in the air is buffered; a roll sets it true early.
    doneJumpHero = false;
    rb->useGravity = false;
    rb->interpolation = RigidbodyInterpolation::None;
    timeBeginJump = 1;
    addMoreMove = 0;
    mesStartJump = true;
    if (Flying())
        Modules::Service<IFollowCamera>().SetTimeFollow(timeLerpJump * p.y);
    else
        Modules::Service<IFollowCamera>().SetTimeFollow(timeLerpJump);
}

void HeroController::RunJumpHero() {
    if (Modules::run.statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // Per frame, not per second: the ascent slows to two thirds of its speed over 50 frames.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const Vec3 p = HeroPosition();
    const Vec3 target{p.x, maxHeightJump, 0};
    const Vec3 next =
        Vec3::MoveTowards({p.x, p.y, 0}, target, (speedJump / timeBeginJump) * time().deltaTime());
    SetHeroPosition(next);
    if (target.y - next.y <= 0) {
        SetFallJumpHero();
        return;
    }
    const bool belowFlight = (Modules::run.useJumper && next.y < jumpJumperHeight) ||
                             (Modules::run.useRocket && next.y < jumpRocketHeight) ||
                             (Modules::run.useCable && next.y < jumpCableHeight);
    // The camera's follow time grows with height: with the jetpack's factor 0.02 it is 0.2 at y 10
    // and nears 0.4 towards y 20.
    if (belowFlight) {
        Modules::Service<IFollowCamera>().SetTimeFollow(timeLerpJump * next.y);
        Modules::Service<IFollowCamera>().PitchDown(70 * time().deltaTime());
    }
}

// Called again each frame at the top, because mesStartJump stays set; the returns below are waits,
// and only a call that passes them all starts the fall.
void HeroController::SetFallJumpHero() {
    if (handleJumpSkisWall != 0) {
        // The end of a wall ride: back to the lane the hero came from at half speed.
        handleJumpSkisWall = 0;
        // The barriers are collected before the bounce starts, since RunBackHero tests only this
        // list. mesStartJump stays set, so the following frames go on to the hang and the fall.
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    // Jetpack and hoverbike flights hold the height until their power-up ends.
    if (HasFlightPanel()) return;
    // The bonus-road take-off holds at the top until the road has begun.
    if (Modules::run.statusGame == StatusGame::bonusEffect && !overBonusRoad &&
        !Modules::Service<IBalloonRide>().HoldAtBonusTop(*this))
        return;
    const float dt = time().deltaTime();
    // The hang times add up: about 2 + 0.2 s for the trampoline, 0.3 + 0.2 s with usePower and 0.2
    // s for a normal jump.
    if (Modules::run.useJumper) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules::run.usePower) {
        if (countTimeFallPower < timeFallPower) {
            countTimeFallPower += dt;
            return;
        }
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }
    mesStartJump = false;
    checkFalling = true;
    // The body must be dynamic before the push: a flight leaves it kinematic, and a kinematic body
    // does not respond to forces.
    SetRigibodyNormal();
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, HeroPosition().y, 0};
    AddForceHero(7);
    if (Modules::run.useJumper) {
        RemoveJumperItem(true);
        Modules::Service<IFollowCamera>().ResetTimeFollow();
    } else if (Modules::run.useRocket) {
        RemoveRocketItem(true);
        Modules::Service<IFollowCamera>().ResetTimeFollow();
    } else if (Modules::run.useCable) {
        RemoveCableItem(true);
        Modules::Service<IFollowCamera>().ResetTimeFollow();
    }
}

// ---- roll ---------------------------------------------------------------------------------------------

void HeroController::MoveDown(bool checkMoreMove) {
    if (onlyShowMenu > 0 || !body() || Modules::run.statusGame != StatusGame::play) return;
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    ShowGuide(3, 3, 0, true);
    Modules::PlayAudioClipFree(Modules::sounds.audioSwipeDown, false);
    // An ascent has gravity switched off, so the normal mode comes back before the slam. At
    // speedGame 1 the push of 20 gives 40 units per second, against 14 for the usual 7.
    SetRigibodyNormal();
    AddForceHero(20);  // in the air this slams the hero to the ground
    PlayAniDown();
    TakeOriginCollider();
    if (GameObject* collider = myCollider.Get()) {
        Transform* t = collider->transform();
        const Vec3 s = t->localScale(), p = t->localPosition();
        // Scale and centre height are halved together so the bottom stays put. For a box one unit
        // high with scale 1 and centre 0.5, the centre drops to 0.25 and the half height to 0.25,
        // leaving the lower face at 0.
        t->SetLocalScale({s.x, originScaleY * 0.5f, s.z});
        t->SetLocalPosition({p.x, originPointY * 0.5f, p.z});
    }
    isDown = true;
    mesStartJump = false;
    // The roll cancels the jump. Left false, this flag would make SetFallingAfterAction skip its
    // ground check when the roll ends.
    doneJumpHero = true;
    addMoreMove = 0;
    // Rolling off a wall returns to the lane at full speed, twice that of a ride that runs out.
    // BackHero clears the slam and turns gravity off, so the drop starts only once the hero is
    // back in the lane.
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
    }
}

// Ends a roll and returns true only if the hero began to fall as a result; without a roll it does
// nothing and returns false.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // Cleared before SetFallingAfterAction, which starts no fall while isDown is set.
    isDown = false;
    if (GameObject* collider = myCollider.Get()) {
        Transform* t = collider->transform();
        const Vec3 s = t->localScale(), p = t->localPosition();
        t->SetLocalScale({s.x, originScaleY, s.z});
        t->SetLocalPosition({p.x, originPointY, p.z});
    }
    return SetFallingAfterAction(addFore, checkDown);
}

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (Modules::run.statusGame == StatusGame::flyScene || Modules::run.statusGame == StatusGame::bonusEffect)
        return false;
    // A flight or unfinished jump controls the body mode itself; restoring gravity here would pull
    // the hero out of it.
    if (Flying() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    // With checkDown false the body returns to normal but no fall clip starts, which suits callers
    // that begin another move straight away.
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

// ---- bounce back --------------------------------------------------------------------------------------

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    // Drops the target of an interrupted lane change; the hero still belongs to the lane it left.
    numberLaneNew = numberLaneOld;
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    sightCheckBack = oldPointBefore.x < HeroPosition().x ? -1 : 1;
    doneBackHero = false;
    SetRigibodyBounce();
    mesStartMove = false;
    mesStartBack = true;
}

// Takes one snapshot of the barriers within 15 units, so the bounce needs no query per frame. They
// are held as Refs because a barrier may be destroyed before the bounce ends. Without a physics
// world or barrier layer the list stays empty and nothing interrupts the bounce.
void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    PhysicsWorld* physics = Physics(world());
    const int barrier = Layers::NameToLayer("TPW-Barrier");
    if (!physics || barrier < 0) return;
    physics->OverlapSphere(HeroPosition(), 15, LayerMask::Of(barrier), queryScratch_);
    for (Collider* c : queryScratch_)
        listCollCheck.emplace_back(c);
}

void HeroController::RunBackHero() {
    if (Modules::run.statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const Vec3 p = HeroPosition();
    for (const Ref<Collider>& ref : listCollCheck) {
        Collider* c = ref.Get();
        // A barrier hidden since (cleared by a hoverboard save) is no longer in the way.
        if (!c || !c->isRegistered() || !c->bounds().Contains(p)) continue;
        // A hoverboard takes the hit and the bounce continues in this same frame; without one the
        // hero crashes. The loop ends after the first barrier, so one frame spends at most one
        // save.
        if (Modules::run.useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
            return;
        }
        break;
    }
    // Read again, because p was taken before RebornSkis ran.
    const Vec3 now = HeroPosition();
    const Vec3 target{oldPointBefore.x, now.y, 0};
    const Vec3 next = Vec3::MoveTowards({now.x, now.y, 0}, target, speedBack * time().deltaTime());
    SetHeroPosition(next);
    if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    handleJumpSkisWall = 0;
    mesStartBack = false;
    doneBackHero = true;
    // The flags above are cleared in any case, but a flight or bonus transition that began during
    // the bounce keeps its own position and body mode.
    if (Modules::run.statusGame == StatusGame::flyScene ||
        Modules::run.statusGame == StatusGame::bonusEffect || Flying())
        return;
    SetHeroPosition({oldPointBefore.x, HeroPosition().y, 0});
    SetRigibodyNormal();
    if (Modules::run.statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) PlayAniSeeSide();
    AddForceHero(7);
}

// ---- ground -------------------------------------------------------------------------------------------

void HeroController::HandleOnTerrain() {
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, HeroPosition().y, 0};
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    Modules::Service<IFollowCamera>().ResetTimeFollow();
    statusHero = StatusHero::run;
}

// Finding no ground counts as near, so a missing hit does not start a fall. A bonus-road platform
// answers by its trap state instead of its distance. Otherwise, with heightCheck 5.5, feet 5 above
// the hit are near and feet 6 above it are not.
bool HeroController::CheckNearGround(float heightCheck) {
    PhysicsWorld* physics = Physics(world());
    if (!physics) return true;
    const Vec3 from = FeetPosition();
    auto hit = physics->Raycast(from, Vec3::Down(), kInfinity, RayMask());
    if (!hit || !hit->collider) return true;
    if (auto* platform = hit->collider->GetComponent<BonusRoadDown>()) return !platform->GetStatusTrap();
    return std::fabs(hit->point.y - from.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
    PhysicsWorld* physics = Physics(world());
    if (!physics) return 0;
    const int terrain = Layers::NameToLayer("TPW-Terrain");
    // The ray goes down the middle lane at x 0, whichever lane the hero is in, starting at the
    // height of the feet.
    Vec3 origin{0, FeetPosition().y, 0};
    for (int cast = 0; cast < 6; ++cast) {
        auto hit = physics->Raycast(origin, Vec3::Down(), kInfinity, RayMask());
        if (!hit || !hit->collider) return 0;
        GameObject* object = hit->collider->gameObject();
        // Terrain without barrier information, or a barrier marked neverDestroy, counts as ground;
        // anything else is passed through, for up to six casts. Finding no ground gives height 0.
        auto* barrier = object->GetComponent<BarrierInformation>();
        if ((!barrier && object->layer() == terrain) || (barrier && barrier->neverDestroy))
            return hit->point.y;
        origin.y = hit->point.y - 0.1f;  // start inside what was hit, so the next cast passes it
    }
    return 0;
}

// ---- buffered swipe -----------------------------------------------------------------------------------

void HeroController::AutoControlLast() {
    if (Modules::run.statusGame != StatusGame::play) return;
    switch (addMoreMove) {
        case 1:
            // A buffered swipe does not leave the three lanes: a left stored on the way to lane -1
            // is not run, so only a direct swipe can head for the side wall.
            if (numberLaneOld != -1) MoveLeft(true);
            break;
        case 2:
            if (numberLaneOld != 1) MoveRight(true);
            break;
        case 3:
            MoveUp(true);
            break;
        case 4:
            MoveDown(true);
            break;
        default:
            break;
    }
}

}  // namespace qr
