// HeroController: what a contact does (landing, standing, wall ride, stumble, crash, hoverboard save), the
// police distance rule, the crash states and the hand-off to the save-me box.
#include <cmath>

#include "engine/anim/animation.h"  // the chaser header uses its clip player type
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_effects_api.h"

#include "game/state/balloon_ride.h"
#include "game/state/follow_camera.h"
#include "game/state/race_room.h"
#include "game/state/run_end_service.h"
#include "game/state/run_stats.h"
#include "game/track/barrier_controller.h"
#include "game/track/barrier_information.h"
#include "game/track/item_information.h"

namespace qr {
namespace {

bool Flying() {
    return Modules::run.useJumper || Modules::run.useRocket || Modules::run.useCable;
}

// The chaser of this hero (rare calls only: it walks the objects).
EnemyController* FindChaser(World& world, const HeroController& hero) {
    EnemyController* any = nullptr;
    for (const auto& object : world.objects()) {
        if (!object || !object->IsAlive()) continue;
        if (auto* chaser = object->GetComponent<EnemyController>()) {
            if (chaser->myHero.Get() == &hero) return chaser;
            if (!any) any = chaser;
        }
    }
    return any;
}

bool ClearedBySkis(TypeItems type) {
    return type != TypeItems::nextGate && type != TypeItems::startTunner && type != TypeItems::endTunner;
}

}  // namespace

// ---- contacts -----------------------------------------------------------------------------------------

TypeCollider HeroController::ClassifyContact(const Collision& collision, GameObject& other) {
    TypeCollider side = TypeCollider::front;
    auto* barrier = other.GetComponent<BarrierInformation>();
    const Vec3 objectPosition = other.transform()->position();
    const bool inAnchorLane = std::fabs(objectPosition.x - oldPointBefore.x) < 1.5f;
    if (collision.contactCount > 0) {
        const Vec3 p = collision.GetContact(collision.contactCount - 1).point;
        Collider* own = collision.thisCollider.Get();
        Transform* frame =
            own ? own->transform() : (myCollider.Get() ? myCollider->transform() : transform());
        const Vec3 q = frame->InverseTransformPoint(p);
        if (q.y < (isDown ? -0.1f : -0.4f)) {
            side = TypeCollider::bottom;
            // Feet well below the object's top: the hero ran into its side, not onto it. The top is taken
            // from the touched box itself, wherever its centre sits on its object.
            if (barrier && barrier->typeBarrier != TypeBarrier::neverFall) {
                Collider* touched = collision.collider.Get();
                const float top = touched ? touched->bounds().max.y
                                          : other.transform()->localScale().y * 0.5f + objectPosition.y;
                if (p.y < top - 1.5f) side = TypeCollider::front;
            }
        } else if (q.x < -0.05f || q.x > 0.05f) {
            side = q.x < 0 ? TypeCollider::left : TypeCollider::right;
            // A side contact with an obstacle in the lane the hero is in or comes from: it swerved too late.
            if (inAnchorLane) side = TypeCollider::front;
        } else {
            side = TypeCollider::front;
            if (objectPosition.z < HeroPosition().z ||
                (barrier && barrier->typeBarrier == TypeBarrier::neverFall && inAnchorLane))
                side = TypeCollider::bottom;
        }
    }
    const ObjectId id = other.Id();
    auto applyWallFlags = [&] {
        if (barrier->isWallLeft)
            side = TypeCollider::left;
        else if (barrier->isWallRight)
            side = TypeCollider::right;
        else if (side == TypeCollider::bottom)
            checkEnterExitCol = id;
    };
    if (barrier) {
        switch (barrier->typeBarrier) {
            case TypeBarrier::slowSpeed:
                side = TypeCollider::slower;
                break;
            case TypeBarrier::alwaysFall:
                side = TypeCollider::front;
                applyWallFlags();
                break;
            case TypeBarrier::normal:
            case TypeBarrier::neverFall:
                if (side == TypeCollider::front || side == TypeCollider::bottom) applyWallFlags();
                break;
        }
    } else if (side == TypeCollider::bottom) {
        checkEnterExitCol = id;
    }
    return side;
}

void HeroController::OnCollisionEnter(const Collision& collision) {
    if (onlyShowMenu > 0) return;
    Collider* touched = collision.collider.Get();
    GameObject* other = touched ? touched->gameObject() : collision.gameObject.Get();
    if (!other) return;
    const StatusGame state = Modules::run.statusGame;
    if (state != StatusGame::play && state != StatusGame::flyScene) {
        checkEnterExitCol = other->Id();
        return;
    }
    doneJumpHero = true;
    if (state != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    typeCollider = ClassifyContact(collision, *other);
    if (Flying()) return;  // flying heroes pass through everything
    auto* barrier = other->GetComponent<BarrierInformation>();

    switch (typeCollider) {
        case TypeCollider::bottom: {
            if (!checkFalling) return;
            if (state == StatusGame::flyScene) {
                // Down from the balloon (only while it is held): the ride leaves it on what the hero touched.
                if (mesAniRunNow == TypeAniRun::balloonDriver)
                    Modules::Service<IBalloonRide>().LandBalloon(*this, *other);
                return;
            }
            HandleOnTerrain();
            if (!isDown) SetReturnRunBasic(false);
            AutoControlLast();
            return;
        }
        case TypeCollider::left:
        case TypeCollider::right: {
            const bool left = typeCollider == TypeCollider::left;
            if (!doneBackHero) {
                if (Modules::run.useSkis)
                    RebornSkis();
                else
                    ColliderWithBarrier(TypeFalling::backScene);
                return;
            }
            if (handleJumpSkisWall != 0) return;
            if (barrier && barrier->supportSkis && Modules::run.useSkis) {
                JumpHero();
                handleJumpSkisWall = left ? 1 : 2;
                PlayAniSkisWall(left);
                PlaySparksSkis(left);
                doneMoveLeftRight = true;
                stopMoveLeftRight = true;
                return;
            }
            ColliderObjectSlowSpeed();
            GetCollWhenBack();
            if (doneBackHero) {
                BackHero(1);
                doneMoveLeftRight = true;
                stopMoveLeftRight = true;
            }
            return;
        }
        case TypeCollider::front:
            if (Modules::run.useSkis) {
                RebornSkis();
            } else if (barrier) {
                Modules::PlayAudioClipFree(Modules::sounds.audioColliderDie, false);
                ColliderWithBarrier(barrier->typeFalling);
            }
            return;
        case TypeCollider::slower:
            ColliderObjectSlowSpeed();
            return;
        case TypeCollider::top:
            return;
    }
}

void HeroController::OnCollisionExit(const Collision& collision) {
    if (onlyShowMenu > 0 || Modules::run.statusGame != StatusGame::play) return;
    // The contact names the object stood on by its id, which stays valid after the object is gone.
    Collider* touched = collision.collider.Get();
    const bool stoodOn = collision.otherId == checkEnterExitCol ||
                         (touched && touched->gameObject()->Id() == checkEnterExitCol);
    if (!stoodOn) return;
    if (mesStartMove || mesStartJump || mesStartBack) return;
    // Ran off the end of what the hero stood on.
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        Modules::Service<IFollowCamera>().ResetTimeFollow();
    }
}

// ---- stumble and police distance ----------------------------------------------------------------------

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::run.statusGame != StatusGame::play || Modules::profile.gameGuide == "YES") return;
    RunStats::Stumble();
    Modules::run.distanceEnemy -= 1;
    if (Modules::run.distanceEnemy <= 0) {
        if (!Modules::run.useSkis) {
            ColliderWithBarrier(TypeFalling::policeCatch);
        } else {
            // The hoverboard takes the catch.
            RemoveProgress(TypeItems::hoverboard);
            Modules::run.distanceEnemy = 2;
            statusHero = StatusHero::run;
        }
    } else {
        if (!Flying()) Modules::run.speedAddMoreUse = Modules::tuning.speedSlowCollider;
        // Every step the police came nearer is given back later, or it would stay near for the run.
        Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules::tuning.timeFarEnemy));
    }
    Modules::PlayAudioClipFree(Modules::sounds.audioCollider, false);
}

void HeroController::UpdateFarEnemy() {
    Modules::run.distanceEnemy += 1;
    if (Modules::run.distanceEnemy > 2) Modules::run.distanceEnemy = 2;
}

// ---- crash --------------------------------------------------------------------------------------------

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    // A run that is over, paused or stopped cannot crash (again): a second crash would push the save-me
    // offer back and replace the crash state.
    const StatusGame state = Modules::run.statusGame;
    if (state == StatusGame::stop || state == StatusGame::over || state == StatusGame::pause) return;
    if (Modules::run.useBonus) {
        Modules::Service<IBalloonRide>().SetDownBonusRoad(*this, 1);
        return;
    }
    RunStats::Crash(typeDie);
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    if (doneBackHero) {
        BackHero(1);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
    }
    CancelInvoke();
    float delay = 3;
    switch (typeDie) {
        case TypeFalling::backScene:
            statusHero = StatusHero::fallB;
            Modules::Service<IFollowCamera>().SetTimeFollow(0.01f);  // the camera snaps to the hero
            delay = 2;
            break;
        case TypeFalling::back:
        case TypeFalling::front:
            statusHero = StatusHero::fallA;
            delay = 1;
            break;
        default:
            statusHero = StatusHero::fallC;
            Modules::run.distanceEnemy = 0;
            if (EnemyController* chaser = FindChaser(world(), *this)) chaser->SetNearFarPoint(false);
            delay = 3;
            break;
    }
    PlayAniDie(typeDie);
    if (GameObject* panel = Modules::scene.panelChallenge.Get()) panel->SetActive(false);
    Modules::run.statusGame = StatusGame::over;
    if (Modules::run.startViewOnline) {
        // A race offers no save-me and ends at the crash: the room is left now, whatever the kind of crash,
        // so a later crash on the other device cannot lose in its place.
        ButtonStopRecord();
        Modules::Service<IRaceRoom>().LeaveRoom();
        return;
    }
    Invoke(&HeroController::ShowBoxSaveMe, delay);
}

void HeroController::ShowBoxSaveMe() {
    if (Modules::run.statusGame == StatusGame::stop) return;
    ButtonStopRecord();
    if (Modules::run.startViewOnline) {
        Modules::Service<IRaceRoom>().LeaveRoom();
        return;
    }
    if (Modules::run.statusGame == StatusGame::over) Modules::Service<IRunEnd>().OpenSaveMeBox();
}

void HeroController::ShowPanelCrack() {
    GameObject* panel = Modules::scene.panelCrackGlass.Get();
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::sounds.audioBrokenGlass, false);
    Modules::Service<IFollowCamera>().ResetTimeFollow();
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    statusHero = StatusHero::fallB;
    Modules::run.statusGame = StatusGame::stop;
    ButtonStopRecord();
    CancelInvoke();
}

void HeroController::SetBackObjectFollow() {
    Modules::Service<IFollowCamera>().ResetTimeFollow();
    Modules::Service<IFollowCamera>().SetObjectFollow(Modules::scene.mainCharacter.Get());
    DestroyItemCamera();
}

void HeroController::DestroyBalloon() {
    if (GameObject* balloon = myHotAirBalloon.Get()) world().Destroy(balloon);
}

// ---- hoverboard save ----------------------------------------------------------------------------------

void HeroController::RebornSkis() {
    if (GameObject* effect = Modules::scene.parSkisCollider.Get()) {
        effect->transform()->SetPosition(HeroPosition() + Vec3(0, 1, 0));  // where the board broke
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    }
    Modules::PlayAudioClipFree(Modules::sounds.audioParColSkis, false);
    // The cleared radius grows with the game speed.
    if (auto* physics = world().FindSystem<PhysicsWorld>()) {
        physics->OverlapSphere(HeroPosition(), Modules::tuning.rangeReborn * Modules::run.speedGame,
                               LayerMask::All(), queryScratch_);
        for (Collider* c : queryScratch_) {
            GameObject* object = c->gameObject();
            if (auto* barrier = object->GetComponent<BarrierInformation>()) {
                GameObject* parent = barrier->parentBarrier.Get();
                if (parent && !barrier->neverDestroy) {
                    if (auto* controller = parent->GetComponent<BarrierController>())
                        controller->ResetBarrier();
                    parent->SetActive(false);
                }
            }
            if (auto* item = object->GetComponent<ItemInformation>(); item && ClearedBySkis(item->typeItem)) {
                item->ResetItem();
                object->SetActive(false);
            }
        }
        queryScratch_.clear();  // the colliders may be released before the next query
    }
    RemoveProgress(TypeItems::hoverboard);
    Modules::run.distanceEnemy = 2;
    statusHero = StatusHero::run;
}

}  // namespace qr
