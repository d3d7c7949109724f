/*
 * Takes a platform through a one-way sequence: down, back up, a random pause, then the drop. A
 * touch by the hero starts it, Update advances one phase at a time through the startRun flags, and
 * OnEnable puts everything back to rest.
 */
#include "game/track/bonus_road_down.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"

namespace qr {

GameObject* BonusRoadDown::Moved() const {
    return parentTran ? parentTran.Get() : gameObject();
}

void BonusRoadDown::OnEnable() {
    // A drop still scheduled from the last pass would otherwise sink the restored platform.
    CancelInvoke(&BonusRoadDown::StartTrap);
    // A platform that sank on an earlier pass comes back up: its sinking moved it, never its segment.
    GameObject* moved = Moved();
    // The first enable records the rest position; later ones restore it, whatever depth the
    // platform had reached.
    if (!restTaken_) {
        rest_ = moved->transform()->localPosition();
        restTaken_ = true;
    } else {
        moved->transform()->SetLocalPosition(rest_);
    }
    statusRun = false;
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (other && other->layer() == Layers::NameToLayer("TPW-Hero")) OnHeroTouch();
}

void BonusRoadDown::OnHeroTouch() {
    if (statusRun) return;
    // A failed roll leaves statusRun false, so the next touch rolls again; after a success,
    // touches are ignored until OnEnable.
    if (random().Range(0, 100) >= percentPlay) return;
    statusRun = true;
    startRunStart = true;
}

void BonusRoadDown::MoveParent(float dy) {
    GameObject* target = Moved();
    Vec3 p = target->transform()->localPosition();
    p.y += dy;
    target->transform()->SetLocalPosition(p);
}

void BonusRoadDown::StartTrap() {
    startRunTrap = true;
}

void BonusRoadDown::Update() {
    const float dt = time().deltaTime();
    if (startRunStart) {
        // With the defaults it sinks 16 * 0.2 = 3.2 units, rises 8 * 0.4 = 3.2 and finally drops
        // 70 * 2 = 140, give or take a frame's step.
        MoveParent(-speedDownStart * dt);
        runStart += dt;
        if (runStart >= timeDownStart) {
            startRunStart = false;
            startRunEnd = true;
        }
    } else if (startRunEnd) {
        MoveParent(speedDownEnd * dt);
        runEnd += dt;
        if (runEnd >= timeDownEnd) {
            startRunEnd = false;
            Invoke(&BonusRoadDown::StartTrap, random().Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap) {
        MoveParent(-speedDownTrap * dt);
        runTrap += dt;
        if (runTrap >= timeDownTrap) startRunTrap = false;
    }
}

}  // namespace qr
