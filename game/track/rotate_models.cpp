/*
 * Turns objects about z by speedRotate scaled with deltaTime, so the speed doesn't depend on the
 * step length.
 */
#include "game/track/rotate_models.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace qr {

void RotateQuads::FixedUpdate() {
    transform()->Rotate(Vec3(0, 0, speedRotate * time().deltaTime()));
}

void RotateZModels::FixedUpdate() {
    if (rotating_) transform()->Rotate(Vec3(0, 0, speedRotate * time().deltaTime()));
}

// Also snaps back to originAngle, so a stopped object doesn't keep its last spin angle.
void RotateZModels::StopRotate() {
    rotating_ = false;
    transform()->SetLocalEulerAngles(originAngle);
}

void DisableMe::DisableObjects() {
    gameObject()->SetActive(false);
}

}  // namespace qr
