/*
 * Moves the camera after the followed object in LateUpdate once two gates are open:
 * mesStartFollow, set when the opening animation is found at rest, and allowFollow, closed during
 * a fixed shot. CheckDoneAnimation polls by invoking itself again, then takes the transform over
 * from the animator and loads the offsets. TargetPoint works out the goal position, and the
 * smoothing speeds carry over between frames in velocityPoint and velocityRotate.
 */
#include "game/runner/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/services.h"

namespace qr {

void CameraController::Awake() {
    allowFollow = true;
    // Copied before the runner changes timeFollow, so that ResetTimeFollow and CallStart have the
    // normal value to go back to.
    originTimeFollow = timeFollow;
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::OnDisable() {
    CancelInvoke();
}

void CameraController::OnDestroy() {
    GameServices::Of(world()).Withdraw<IFollowCamera>(*this);
}

void CameraController::CallStart() {
    // Drops a pending StartAllowFollow as well as the poll, so a shot timer from before cannot
    // fire into the new start.
    CancelInvoke();
    deltaPoint = Vec3::Zero();
    deltaAngle = Vec3::Zero();
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::SetObjectFollow(GameObject* newObject) {
    objectFollow = newObject;
}

void CameraController::ResetPointAngle() {
    transform()->SetPosition(originPoint);
    transform()->SetEulerAngles(originAngle);
}

// Holds a fixed shot for timeStay seconds. newTimeFollow outlasts the shot: it also sets the pace
// of the glide back to the target and stays until something resets or replaces it.
void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform()->SetPosition(newPoint);
    transform()->SetEulerAngles(newAngle);
    Invoke(&CameraController::StartAllowFollow, timeStay);
}

Animator* CameraController::OpeningAnimator() const {
    if (Animator* a = animatorCamera.Get()) return a;
    return GetComponent<Animator>();
}

void CameraController::CheckDoneAnimation() {
    Animator* animator = OpeningAnimator();
    // A missing animator counts as not finished, so the poll goes on until there is one.
    if (!animator || animator->currentStateName() != kRestingState) {
        Invoke(&CameraController::CheckDoneAnimation, 0.1f);
        return;
    }
    objectFollow = Modules::scene.mainCharacter;
    // An enabled animator could keep overwriting the pose that LateUpdate sets.
    animator->SetEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

void CameraController::PitchDown(float degrees) {
    Vec3 angles = transform()->eulerAngles();
    // With x at 10 a call with 15 stops at 0; without the limit the angle would be -5, which reads
    // as 355 in the 0..360 range.
    angles.x = std::max(0.0f, angles.x - degrees);
    transform()->SetEulerAngles(angles);
}

bool CameraController::CompressHeight(const GameObject& followed) const {
    if (Modules::run.useJumper || Modules::run.useRocket || Modules::run.useCable) return false;
    if (Modules::run.statusGame == StatusGame::flyScene) return false;
    if (Modules::run.allowUseHoverbike) return false;  // out in the open: follow every climb
    // A followed object without a hero (a gate's camera point) counts as a visible hero.
    if (const auto* hero = followed.GetComponent<HeroController>(); hero && hero->hideMeshBonus) return false;
    return true;
}

Vec3 CameraController::TargetPoint() const {
    const GameObject* followed = objectFollow.Get();
    if (!followed) return transform()->position();
    const Vec3 at = followed->transform()->position();
    Vec3 offset = deltaPoint;
    if (CompressHeight(*followed)) {
        const float y = at.y;
        const float floor = y < heightBasic ? heightUnder : heightBasic;
        // At y = 4 the floor is -1, so the offset drops by 5 / 2.5 = 2 and the target rises only 3
        // of the 5 units climbed. From y = 14 the full offset applies again, and SmoothDamp evens
        // out that jump of nearly 6. Below -1 the same sum runs from heightUnder.
        if (y < floor + heightMaxAllow) offset.y = deltaPoint.y - (y - floor) / numConver;
    }
    return at + offset;
}

void CameraController::LateUpdate() {
    if (!mesStartFollow || !allowFollow) return;
    const GameObject* followed = objectFollow.Get();
    if (!followed) return;
    const float dt = time().deltaTime();
    Transform& t = *transform();
    t.SetPosition(Vec3::SmoothDamp(t.position(), TargetPoint(), velocityPoint, timeFollow, dt));
    // Plain numbers in degrees, both read in 0..360: the scene keeps the angles away from the wrap.
    const Vec3 current = t.eulerAngles();
    const Vec3 goal = followed->transform()->eulerAngles() + deltaAngle;
    t.SetEulerAngles({Mathf::SmoothDamp(current.x, goal.x, velocityRotate.x, timeFollow, dt),
                      Mathf::SmoothDamp(current.y, goal.y, velocityRotate.y, timeFollow, dt),
                      Mathf::SmoothDamp(current.z, goal.z, velocityRotate.z, timeFollow, dt)});
}

}  // namespace qr
