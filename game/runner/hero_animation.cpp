// HeroController, animation selection: which clip each action plays in each running mode, how the
// running mode follows the power-ups, and the hand-back to the running loop when a one-shot clip ends.
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/runner/hero_controller.h"
#include "game/runner/huanpi_ani.h"
#include "game/state/balloon_ride.h"
#include "game/state/modules.h"

namespace qr {

namespace {

// The choosers below return clips by reference, so "no clip" has to be an object that outlives the
// call. CallAniNew ignores a null clip, which leaves whatever is playing untouched.
const ClipPtr kNoClip;

// Speed factors of the actions (multiplied by numSpeedAni).
constexpr float kSpeedRun = 1;
constexpr float kSpeedSuperJumpLoop = 2;
constexpr float kSpeedJump = 1.75f;
constexpr float kSpeedSide = 0.75f;
constexpr float kSpeedOnce = 1;
// A marker tested for equality in CallAniNew, not a limit: passing it leaves the computed speed
// uncut.
constexpr float kNoCap = -1;

}  // namespace

// ---- playing ----

void HeroController::CallAniNew(const ClipPtr& clip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    Animation* player = aniHero.Get();
    // Leaving here keeps mesAniRunNow as it was, although a caller may already have changed
    // typeAniRun. The mode can therefore move on while the old clip goes on playing.
    if (!player || !clip) return;
    // States are found by name, so a state of the same name that holds another clip counts as
    // missing, and the wanted clip is added below.
    AnimationState* state = player->State(clip->name());
    // A template normally adds every clip up front; one met here first is added once.
    if (!state || state->clip() != clip) state = player->AddClip(clip);
    // mesAniRunNow records the clip started last, while typeAniRun keeps the running mode. Because
    // a jump changes the first and not the second, the hand-back still knows which loop to resume.
    mesAniRunNow = typeAni;
    // The factor applies before the addition, and the cap comes last. With numSpeedAni 1.5,
    // speedMore 1, speedAdd 0.2 and a cap of 1.6, the sum of 1.7 is cut to 1.6.
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != kNoCap && maxSpeed < speed) speed = maxSpeed;
    state->speed = speed;
    // Rewinds the state so that repeating an action starts at its first frame and not where the
    // clip was left.
    state->time = 0;
    state->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    player->Play(clip->name());
    // The mirror receives the name alone; speed and wrap mode are set on this hero's own state.
    if (HuanpiAni* mirror = ha.Get()) mirror->ChangeAni(clip->name());
}

// Plays a clip the player already has, found by name. An unknown name does nothing, whereas the
// overload above adds the clip it is given.
void HeroController::CallAniNew(std::string_view clipName, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    Animation* player = aniHero.Get();
    AnimationState* state = player ? player->State(clipName) : nullptr;
    if (!state) return;
    CallAniNew(state->clip(), typeAni, loopAni, speedMore, speedAdd, maxSpeed);
}

// Plays a clip outside the action bookkeeping: mesAniRunNow is not updated and numSpeedAni does
// not scale the speed. The result is the play time, so a length of 2 at speed 0.5 returns 4. A
// return of 0 can also mean that the player or the clip was not found.
float HeroController::CallAniMenu(std::string_view clip, float speedAni, bool loopAni) {
    Animation* player = aniHero.Get();
    AnimationState* state = player ? player->State(clip) : nullptr;
    if (!state) return 0;
    const float length = state->length();
    state->speed = speedAni;
    state->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    player->Play(clip);
    if (HuanpiAni* mirror = ha.Get()) mirror->ChangeAni(clip);
    // A zero speed holds the clip; its play time is reported as 0 rather than infinite.
    return speedAni > 0 ? length / speedAni : 0.0f;
}

namespace {

// One alternative drawn uniformly; null for an empty list.
const ClipPtr& Draw(const std::vector<ClipPtr>& list, Random& random) {
    // Must come before the draw, since an empty list has no valid index to pick.
    if (list.empty()) return kNoClip;
    // The size itself is passed as the upper bound, which relies on Range excluding it: three
    // clips give the indexes 0 to 2. The returned reference points into the list and lasts only
    // while the list is unchanged.
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---- clip choice by action ----

const ClipPtr& HeroController::RunClipOf(TypeAniRun mode) const {
    // Takes running modes only. An action value such as jumpNormal ends in the default case, and
    // the null clip returned there makes CallAniNew do nothing.
    switch (mode) {
        case TypeAniRun::runNormal:
            return aniRunNormal;
        case TypeAniRun::runMagnet:
            return aniRunMagnet;
        case TypeAniRun::runSkis:
            return aniRunSkis;
        case TypeAniRun::runSkisMagnet:
            return aniRunSkisMagnet;
        case TypeAniRun::runRocket:
            return aniRunRocket;
        case TypeAniRun::runRocketMagnet:
            return aniRunRocketMagnet;
        case TypeAniRun::runCable:
            return aniRunCable;
        case TypeAniRun::runCableMagnet:
            return aniRunCableMagnet;
        case TypeAniRun::runJumper:
            return aniRunJumper;
        default:
            return kNoClip;  // runBonus has no loop
    }
}

// Starts the loop of the current mode and makes mesAniRunNow equal to typeAniRun. Unlike the
// action clips, the loop gets the tuned speed addition and the tuned cap.
void HeroController::PlayAniRun() {
    CallAniNew(RunClipOf(typeAniRun), typeAniRun, true, kSpeedRun, Modules::tuning.moreSpeedAni,
               Modules::tuning.maxSpeedAni);
}

// Chooses by mode first and by usePower second; typeAniRun itself stays as it is, so the landing
// can return to the right loop. A looping super jump never stops playing by itself, so
// ReturnRunBasic does not end it. The landing does, through OnCollisionEnter and
// SetReturnRunBasic(false).
void HeroController::PlayAniJump() {
    const bool power = Modules::run.usePower;
    Random& rng = random();
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            // The super jump loops its clip (a somersault that repeats until the landing).
            if (power)
                CallAniNew(Draw(aniJumpPower, rng), TypeAniRun::jumpPower, true, kSpeedSuperJumpLoop, 0,
                           kNoCap);
            else
                CallAniNew(Draw(aniJumpNormal, rng), TypeAniRun::jumpNormal, false, kSpeedJump, 0, kNoCap);
            break;
        case TypeAniRun::runMagnet:
            if (power)
                CallAniNew(Draw(aniJumpMagnetPower, rng), TypeAniRun::jumpMagnetPower, true,
                           kSpeedSuperJumpLoop, 0, kNoCap);
            else
                CallAniNew(Draw(aniJumpMagnet, rng), TypeAniRun::jumpMagnet, false, kSpeedJump, 0, kNoCap);
            break;
        // On the board a power jump differs from a normal one only in its clip and recorded kind:
        // both play once at kSpeedJump, with no looping.
        case TypeAniRun::runSkis:
            if (power)
                CallAniNew(Draw(aniJumpSkisPower, rng), TypeAniRun::jumpSkisPower, false, kSpeedJump, 0,
                           kNoCap);
            else
                CallAniNew(Draw(aniJumpSkis, rng), TypeAniRun::jumpSkis, false, kSpeedJump, 0, kNoCap);
            break;
        case TypeAniRun::runSkisMagnet:
            if (power)
                CallAniNew(Draw(aniJumpSkisMagnetPower, rng), TypeAniRun::jumpSkisMagnetPower, false,
                           kSpeedJump, 0, kNoCap);
            else
                CallAniNew(Draw(aniJumpSkisMagnet, rng), TypeAniRun::jumpSkisMagnet, false, kSpeedJump, 0,
                           kNoCap);
            break;
        default:
            break;  // no jumps while flying
    }
}

// The roll keeps the mode too, and usePower plays no part in it. Flying modes fall to the default
// case and keep their current clip.
void HeroController::PlayAniDown() {
    Random& rng = random();
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(Draw(aniDownNormal, rng), TypeAniRun::downNormal, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(Draw(aniDownMagnet, rng), TypeAniRun::downMagnet, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(Draw(aniDownSkis, rng), TypeAniRun::downSkis, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(Draw(aniDownSkisMagnet, rng), TypeAniRun::downSkisMagnet, false, kSpeedOnce, 0,
                       kNoCap);
            break;
        default:
            break;
    }
}

void HeroController::PlayAniSide(bool left) {
    Random& rng = random();
    // A pointer avoids copying the shared clip. Its target is a slot field, an element of a list
    // or kNoClip, all of which outlive this call.
    const ClipPtr* clip = nullptr;
    TypeAniRun kind = TypeAniRun::none;
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            clip = left ? &aniLeftNormal : &aniRightNormal;
            kind = left ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight;
            break;
        case TypeAniRun::runMagnet:
            clip = left ? &aniLeftMagnet : &aniRightMagnet;
            kind = left ? TypeAniRun::moveMagnetLeft : TypeAniRun::moveMagnetRight;
            break;
        case TypeAniRun::runSkis:
            clip = left ? &aniLeftSkis : &aniRightSkis;
            kind = left ? TypeAniRun::moveSkisLeft : TypeAniRun::moveSkisRight;
            break;
        case TypeAniRun::runSkisMagnet:
            clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
            kind = left ? TypeAniRun::moveSkisMagnetLeft : TypeAniRun::moveSkisMagnetRight;
            break;
        case TypeAniRun::runRocket:
            clip = left ? &aniLeftRocket : &aniRightRocket;
            kind = left ? TypeAniRun::moveRocketLeft : TypeAniRun::moveRocketRight;
            break;
        case TypeAniRun::runRocketMagnet:
            clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
            kind = left ? TypeAniRun::moveRocketMagnetLeft : TypeAniRun::moveRocketMagnetRight;
            break;
        case TypeAniRun::runCable:
            // The cable modes hold several alternatives per side. An empty list yields the address
            // of kNoClip, so the pointer is still valid to dereference below.
            clip = &Draw(left ? aniLeftCable : aniRightCable, rng);
            kind = left ? TypeAniRun::moveCableLeft : TypeAniRun::moveCableRight;
            break;
        case TypeAniRun::runCableMagnet:
            clip = &Draw(left ? aniLeftCableMagnet : aniRightCableMagnet, rng);
            kind = left ? TypeAniRun::moveCableMagnetLeft : TypeAniRun::moveCableMagnetRight;
            break;
        default:
            return;  // trampoline flight and bonus start: no side clip
    }
    // Modes without a side clip have returned already, so the pointer has been set by now.
    CallAniNew(*clip, kind, false, kSpeedSide, 0, kNoCap);
}

// Chooses by the magnet flag and not by typeAniRun. The board needs no test here, because
// OnCollisionEnter calls this only while useSkis is set.
void HeroController::PlayAniSkisWall(bool left) {
    if (Modules::run.useMagnet)
        CallAniNew(left ? aniLeftSkisWallMagnet : aniRightSkisWallMagnet,
                   left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet, false, kSpeedOnce,
                   0, kNoCap);
    else
        CallAniNew(left ? aniLeftSkisWall : aniRightSkisWall,
                   left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis, false, kSpeedOnce, 0, kNoCap);
}

// Crash clips do not depend on the running mode. ColliderWithBarrier sets statusHero before this
// call and switches the game to over after it.
void HeroController::PlayAniDie(TypeFalling typeDie) {
    switch (typeDie) {
        case TypeFalling::front:
            CallAniNew(aniDieFront, TypeAniRun::dieFront, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeFalling::back:
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, kSpeedOnce, 0, kNoCap);
            break;
        // Playing once matters here: statusHero is fallB for this crash, and ReturnRunBasic shows
        // the cracked glass when the clip has stopped.
        case TypeFalling::backScene:
            CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeFalling::policeCatch:
            CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, kSpeedOnce, 0, kNoCap);
            break;
    }
}

void HeroController::PlayAniSeeSide() {
    // The upper bound is excluded, so the draw gives 0 or 1, one for each side.
    if (random().Range(0, 2) == 0)
        CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, kSpeedOnce, 0, kNoCap);
    else
        CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, kSpeedOnce, 0, kNoCap);
}

void HeroController::SetAniFalling() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, kSpeedOnce, 0, kNoCap);
            break;
        default:
            break;
    }
    // Set in every mode, even when no fall clip was played, because the hero's state must not
    // depend on a clip being there.
    statusHero = StatusHero::fall;
}

// ---- permission checks ----

bool HeroController::CheckAniRunBasic() const {
    // Tests the clip started last, not typeAniRun, which goes on naming a running mode during a
    // jump or a roll.
    return IsRunLoop(mesAniRunNow);
}

bool HeroController::CheckAniAllowReturnRun() const {
    return !IsJumpOrFallClip(mesAniRunNow);
}

bool HeroController::CheckAniAllowJump() const {
    // Only jump clips block a jump here; the wider test for jump or fall clips is not used, so a
    // fall clip alone does not refuse it.
    return !IsJumpClip(mesAniRunNow) && !Modules::run.useRocket && !Modules::run.useJumper &&
           !Modules::run.useCable;
}

bool HeroController::CheckAniAllowDown() const {
    // No clip is tested, so a roll may cut into a jump; only the flying power-ups rule it out.
    return !Modules::run.useRocket && !Modules::run.useJumper && !Modules::run.useCable;
}

bool HeroController::CheckAniAllowSkis() const {
    // A board already in use refuses a second one, and so does each flying power-up.
    return !Modules::run.useSkis && !Modules::run.useRocket && !Modules::run.useJumper &&
           !Modules::run.useCable;
}

// ---- hand-back to running ----

void HeroController::ReturnRunBasic() {
    if (onlyShowMenu != 0) return;
    const Animation* player = aniHero.Get();
    // Without a player the clip counts as ended, so the steps below still go ahead instead of
    // waiting for good.
    const bool playing = player && player->isPlaying();
    // The balloon ride passes through here in stages: balloonUp ends and gives way to the looping
    // balloonDriver, and later balloonDown ends and returns the game to play.
    switch (Modules::run.statusGame) {
        case StatusGame::flyScene:
            if (playing) break;
            if (mesAniRunNow == TypeAniRun::balloonDown) {
                // SetReturnRunBasic can leave early without starting a loop, yet the game still
                // changes to play. The play case then tries again on later calls while a one-shot
                // clip is recorded and nothing is playing.
                SetReturnRunBasic(true);
                Modules::run.statusGame = StatusGame::play;
            } else if (mesAniRunNow == TypeAniRun::balloonUp) {
                // Starting this clip moves mesAniRunNow on from balloonUp, so the next check does
                // not call FlyBalloon again. OnCollisionEnter also requires balloonDriver before
                // it lets the balloon land.
                CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, kSpeedRun, 0,
                           Modules::tuning.maxSpeedAni);
                Modules::Service<IBalloonRide>().FlyBalloon(*this);
            }
            break;
        case StatusGame::over:
            // The condition stays true on later calls as well; ShowPanelCrack returns at once when
            // the panel is already active.
            if (statusHero == StatusHero::fallB && !playing) ShowPanelCrack();
            break;
        case StatusGame::play:
            if (!IsRunLoop(mesAniRunNow) && !playing) SetReturnRunBasic(true);
            break;
        default:
            break;
    }
}

// Called with true when a clip has run out and with false on a landing. Only the first kind leaves
// jump and fall clips alone.
void HeroController::SetReturnRunBasic(bool autoReturn) {
    if (ResetDown(true, true)) return;  // the end of the roll starts a fall
    if (overBonusRoad) return;
    // A jump or fall clip that has ended in mid-air stays on its last frame until the landing.
    if (autoReturn && IsJumpOrFallClip(mesAniRunNow)) return;
    // The end of the summon clip is where RemoveSpeedSlow is called; SetAniUseSkis calls it at
    // once if there is no such clip. This path returns before the board object is switched on and
    // before AutoControlLast.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet || typeAniRun == TypeAniRun::runSkis) PlayAniRun();
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    PlayAniRun();
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet)
        if (GameObject* board = skisHide.Get()) board->SetActive(true);
    statusHero = StatusHero::run;
    AutoControlLast();
}

// ---- running-mode changes ----

TypeAniRun HeroController::BaseAniRun() {
    // Works from the flags and ignores the old mode, so a magnet gained or lost in flight is taken
    // in. The flags must be up to date before the call: useSkis with useMagnet gives
    // runSkisMagnet.
    if (Modules::run.useSkis) return Modules::run.useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    return Modules::run.useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

// Moves the mode to its magnet counterpart. Magnet modes and runJumper have none and stay put, so
// a second magnet does not restart the loop.
void HeroController::SetAniAddMagnet() {
    const TypeAniRun old = typeAniRun;
    switch (old) {
        case TypeAniRun::runNormal:
            typeAniRun = TypeAniRun::runMagnet;
            break;
        case TypeAniRun::runSkis:
            typeAniRun = TypeAniRun::runSkisMagnet;
            break;
        case TypeAniRun::runRocket:
            typeAniRun = TypeAniRun::runRocketMagnet;
            break;
        case TypeAniRun::runCable:
            typeAniRun = TypeAniRun::runCableMagnet;
            break;
        default:
            break;
    }
    // The loop starts at once and replaces whatever clip is on, including a jump.
    if (typeAniRun != old) PlayAniRun();
    ResetDown(false, false);
}

// The reverse mapping of SetAniAddMagnet. Modes without a magnet are left alone, and their clip is
// not restarted.
void HeroController::SetAniRemoveMagnet() {
    const TypeAniRun old = typeAniRun;
    switch (old) {
        case TypeAniRun::runMagnet:
            typeAniRun = TypeAniRun::runNormal;
            break;
        case TypeAniRun::runSkisMagnet:
            typeAniRun = TypeAniRun::runSkis;
            break;
        case TypeAniRun::runRocketMagnet:
            typeAniRun = TypeAniRun::runRocket;
            break;
        case TypeAniRun::runCableMagnet:
            typeAniRun = TypeAniRun::runCable;
            break;
        default:
            break;
    }
    if (typeAniRun != old) PlayAniRun();
    ResetDown(false, false);
}

void HeroController::SetAniUseSkis() {
    const TypeAniRun old = typeAniRun;
    // Both tests read the saved mode, so the result of one cannot trigger the other. Flying modes
    // match neither and are kept.
    if (old == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    if (old == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    if (aniCallSkis) {
        // The mode is already the board's when the summon starts, so the hand-back after this clip
        // finds the board loop through typeAniRun.
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, kSpeedOnce, 0, kNoCap);
    } else {
        RemoveSpeedSlow();
        // Without a summon clip the board loop plays once and then holds its last frame: run loops are
        // never handed back by the per-frame check.
        if (typeAniRun != old) CallAniNew(RunClipOf(typeAniRun), typeAniRun, false, kSpeedOnce, 0, kNoCap);
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    const TypeAniRun old = typeAniRun;
    if (old == TypeAniRun::runSkisMagnet) typeAniRun = TypeAniRun::runMagnet;
    if (old == TypeAniRun::runSkis) typeAniRun = TypeAniRun::runNormal;
    if (typeAniRun != old) PlayAniRun();
    ResetDown(false, false);
}

// Sets the mode outright from the magnet flag, whatever the hero was doing, and starts the loop
// even if that mode was already on.
void HeroController::SetAniAddRocket() {
    typeAniRun = Modules::run.useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayAniRun();
}

void HeroController::SetAniAddCable() {
    typeAniRun = Modules::run.useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayAniRun();
}

void HeroController::SetAniAddJumper() {
    typeAniRun = TypeAniRun::runJumper;
    // Calls CallAniNew directly because PlayAniRun would loop the clip and add the tuned speed.
    // This mode has no magnet variant.
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, kSpeedOnce, 0, kNoCap);
    ResetDown(false, false);
}

// The ground mode is worked out first, so a loop is ready for the end of the ride. Recording
// balloonUp is what lets ReturnRunBasic go on to the driver clip in flyScene.
void HeroController::SetAniAddBalloon() {
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, kSpeedOnce, 0, kNoCap);
}

// The mode becomes runNormal whatever the flags say, and runBonus is recorded only as the current
// clip. A later hand-back therefore resumes the normal loop.
void HeroController::SetAniAddBonus() {
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, kSpeedOnce, 0, kNoCap);
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // Saved before SetAniAfterFall overwrites it; otherwise the switch would see a ground mode and
    // play no fall clip. Leaving runRocketMagnet with useMagnet set and no board gives the mode
    // runMagnet, while fallRocket plays until the hand-back.
    const TypeAniRun old = typeAniRun;
    SetAniAfterFall();
    switch (old) {
        case TypeAniRun::runRocket:
        case TypeAniRun::runRocketMagnet:
            CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runCable:
        case TypeAniRun::runCableMagnet:
            CallAniNew(aniFallCable, TypeAniRun::fallCable, false, kSpeedOnce, 0, kNoCap);
            break;
        case TypeAniRun::runJumper:
            CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, kSpeedOnce, 0, kNoCap);
            break;
        default:
            break;
    }
}

// Changes the mode only and starts no clip; the callers choose what to play next.
void HeroController::SetAniAfterFall() {
    typeAniRun = BaseAniRun();
}

}  // namespace qr
