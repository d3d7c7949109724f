/*
 * Drives the chaser from a delay line of the hero's positions and states. FixedUpdate records the
 * hero and takes out the oldest entry, which gives the target x and y and the state to show.
 * Update eases towards that target, chooses clips and slides z between near and far, so the path
 * and the police distance are handled apart. ReStart has to come first: it empties the queues,
 * finds the hero and measures the offset, and without a hero FixedUpdate records nothing.
 */
#include "game/runner/enemy_controller.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/modules.h"

namespace qr {
namespace {

// At 60 frames a second about a third of the remaining gap closes each frame.
constexpr float kFollowRate = 20;  // share of the way to the follow target per second

bool IsEndOfRunState(StatusHero state) {
    return state == StatusHero::fallA || state == StatusHero::fallB || state == StatusHero::fallC;
}

}  // namespace

void EnemyController::Awake() {
    if (!aniEnemy) aniEnemy = GetComponent<Animation>();
    // The queue never holds more than timeDelayFollow entries: reserve once, record without allocating.
    const std::size_t capacity = timeDelayFollow > 0 ? static_cast<std::size_t>(timeDelayFollow) + 1 : 1;
    stepHero.reserve(capacity);
    aniHero.reserve(capacity);
}

void EnemyController::Start() {
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, -1);
}

bool EnemyController::Paused() const {
    // The states over and stop are not listed, so the chaser still closes in and plays its final
    // clip after the run has ended.
    const StatusGame s = Modules::run.statusGame;
    return time().timeScale() == 0 || s == StatusGame::menu || s == StatusGame::start ||
           s == StatusGame::pause;
}

// ---- clips ----

void EnemyController::CallAniNew(std::string_view aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    Animation* ani = player();
    if (!ani || aniClip.empty()) return;
    AnimationState* state = ani->State(aniClip);
    if (!state) return;
    // Set only after the clip was found, so a missing clip leaves the state as it was.
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    // A maxSpeed of -1 means no cap. With numEditSpeed 0.75, speedMore 1 and speedAdd 0.5 the
    // speed is 1.25, unless maxSpeed is lower.
    if (maxSpeed != -1 && maxSpeed < speed) speed = maxSpeed;
    state->speed = speed;
    state->time = 0;
    state->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    ani->Play(aniClip, PlayMode::StopAll);
}

// Returns the play time in seconds, so a 3 s clip at speed 1.5 gives 2; a missing player or clip
// gives 0. It leaves mesRunAniNow alone, unlike CallAniNew.
float EnemyController::CallAniMenu(std::string_view aniClip, float speedAni) {
    Animation* ani = player();
    if (!ani || aniClip.empty()) return 0;
    AnimationState* state = ani->State(aniClip);
    if (!state) return 0;
    const float length = state->length();
    state->speed = speedAni;
    ani->Play(aniClip, PlayMode::StopAll);
    // A zero speed holds the clip; its play time is then no useful number, so report none.
    return speedAni != 0 ? length / speedAni : 0;
}

void EnemyController::PlayAnimation() {
    switch (mesRunAniNow) {
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1, Modules::tuning.moreSpeedAni,
                       Modules::tuning.maxSpeedAni);
            break;
        case StatusHero::jump:
            CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
            break;
        case StatusHero::fall:
            CallAniNew(aniFall, StatusHero::fall, false, 1, 0, -1);
            break;
        default:
            break;  // the other states have no clip of their own
    }
}

void EnemyController::ReturnRunBasic() {
    if (Modules::run.statusGame == StatusGame::over) return;
    Animation* ani = player();
    // Starts the current state's clip again when a clip played once has run out. Fall is left out
    // so that its clip is not repeated while the state lasts.
    if (ani && !ani->isPlaying() && mesRunAniNow != StatusHero::fall) PlayAnimation();
}

// ---- placing and showing ----

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    SetNearFarPoint(true);
    GameObject* hero = Modules::scene.mainCharacter.Get();
    myHero = hero ? hero->GetComponent<HeroController>() : nullptr;
    // Measured after SetNearFarPoint has placed the chaser at the hero's height, so y is 0 here
    // and FixedUpdate keeps only the sideways gap when it subtracts this.
    if (hero) detalPoint = hero->transform()->position() - transform()->position();
    if (!firstStart)
        CallAniNew(aniRun, StatusHero::run, true, 1, Modules::tuning.moreSpeedAni,
                   Modules::tuning.maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vec3 current = transform()->position();
    const float x = newPointX ? pointX : current.x;
    GameObject* hero = Modules::scene.mainCharacter.Get();
    const float y = hero ? hero->transform()->position().y : current.y;
    const bool near = Modules::run.distanceEnemy < 2;
    const Vec3 place{x, y, near ? pointZNear : pointZFar};
    transform()->SetPosition(place);
    // The target has to move along with the object, or Update would ease it back to the old one
    // until the queue has filled.
    pointNewEnemy = place;
    near ? ShowMesh() : HideMesh();
}

// Switches the children only. The object itself stays active, so it keeps recording and moving
// while out of sight.
void EnemyController::SetChildrenActive(bool value) {
    for (Transform* child : transform()->children())
        child->gameObject()->SetActive(value);
}

void EnemyController::ShowMesh() {
    if (Modules::run.useBonus) return;  // the bonus road shows no police
    SetChildrenActive(true);
}

void EnemyController::HideMesh() {
    SetChildrenActive(false);
}

// ---- near and far ----

void EnemyController::MoveNearFarFollow() {
    // Fixed when the move starts; a later change of game speed does not alter a move under way.
    speedMove = static_cast<float>(speedMoveNearFar) * Modules::run.speedGame;
    if (oldDistanceEnemy == 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::sounds.audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    }
    if (oldDistanceEnemy == 1) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::sounds.audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        // Shown before the move so that the run-in is visible; the way out hides the children only
        // on arrival.
        ShowMesh();
    }
    mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
    if (!mesMoveNearFar) return;
    const Vec3 p = transform()->position();
    const Vec3 moved = Vec3::MoveTowards(p, {p.x, p.y, pointFinalMove}, speedMove * time().deltaTime());
    transform()->SetPosition(moved);
    // The sign makes arrival read as 0 or less in both directions. Moving out to -30, z = -20
    // gives -10 * -1 = 10 and goes on, while z = -30 gives 0 and stops.
    if ((pointFinalMove - moved.z) * static_cast<float>(sightCheckMove) <= 0) {
        mesMoveNearFar = false;
        if (oldDistanceEnemy == 2) HideMesh();
    }
}

// ---- the engine's steps ----

void EnemyController::FixedUpdate() {
    if (Paused()) return;
    HeroController* hero = myHero.Get();
    if (!hero) return;
    stepHero.push_back(hero->transform()->position());
    aniHero.push_back(hero->statusHero);
    // With a delay of 10 the first nine steps only record. The tenth uses the first entry, and
    // from then on one goes in and one comes out per step. A delay of 0 or less uses the entry
    // just recorded.
    if (stepHero.size() < static_cast<std::size_t>(timeDelayFollow > 0 ? timeDelayFollow : 0)) return;
    Vec3 p = stepHero.front() - detalPoint;
    // After the run has ended x comes straight from the hero, without the delay or the starting
    // gap; y is still replayed.
    if (Modules::run.statusGame == StatusGame::over) p.x = hero->GetOldPoint().x;
    pointNewEnemy = {p.x, p.y, transform()->position().z};
    mesRunAniNow = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

void EnemyController::Update() {
    if (Paused()) return;
    const StatusGame status = Modules::run.statusGame;
    // Checked every frame until the hero reaches one of the fall states, since the status can
    // change first; overGame then keeps the clip from starting again.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        if (HeroController* hero = myHero.Get()) {
            const StatusHero state = hero->statusHero;
            if (IsEndOfRunState(state)) {
                CallAniNew(state == StatusHero::fallC ? aniAttack : aniStan, state, false, 1, 0, -1);
                overGame = true;
            }
        }
    }
    // A distance of 0 starts no move, so a caught hero leaves the chaser at its present z target.
    if (Modules::run.distanceEnemy != oldDistanceEnemy && Modules::run.distanceEnemy != 0) {
        oldDistanceEnemy = Modules::run.distanceEnemy;
        MoveNearFarFollow();
    }
    RunMoveNearFarFollow();
    // Read after the near/far move, and its z is passed on unchanged, so the easing in x and y
    // does not undo that move.
    const Vec3 p = transform()->position();
    transform()->SetPosition(
        Vec3::Lerp(p, {pointNewEnemy.x, pointNewEnemy.y, p.z}, kFollowRate * time().deltaTime()));
    // A state change outside play stays pending, because mesRunAniOld is updated only here.
    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayAnimation();
        mesRunAniOld = mesRunAniNow;
    }
    ReturnRunBasic();
}

}  // namespace qr
