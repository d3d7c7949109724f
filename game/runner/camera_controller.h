// CameraController: the main camera's follow. Once the camera's opening animation has reached its resting
// state "CameraMenuRun" it follows the run's character with a smoothed offset and orientation, keeps low
// under roofs, and takes the runner's requests: follow speed, gate shots, fixed overview shots, pitch.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/camera_controller_api.h"
#include "game/state/follow_camera.h"

namespace qr {

class Animator;

class CameraController : public ICameraController, public IFollowCamera {
  public:
    // The state the opening animation rests in; following begins once the animator is there.
    static constexpr const char* kRestingState = "CameraMenuRun";

    float timeFollow = 0.25f;        // smoothing time now; written directly by the runner
    float originTimeFollow = 0.25f;  // the normal smoothing time (a copy of timeFollow at start-up)
    Vec3 originDeltaPoint;           // the base follow offset, set when following begins
    Vec3 originPoint;                // resting position and follow offset from the hero (scene value)
    Vec3 originAngle;                // resting Euler angles in degrees and orientation offset (scene value)
    Vec3 deltaPoint;
    Vec3 deltaAngle;
    bool mesStartFollow = false;
    Vec3 velocityPoint;
    Vec3 velocityRotate;
    Ref<GameObject> objectFollow;
    static constexpr float heightBasic = -1.0f;
    static constexpr float heightUnder = -20.7f;
    static constexpr float numConver = 2.5f;
    static constexpr float heightMaxAllow = 15.0f;
    bool allowFollow = true;
    // The animator that plays the opening; null: the animator on this object.
    Ref<Animator> animatorCamera;

    void CallStart() override;
    void ResetTimeFollow() override { timeFollow = originTimeFollow; }
    void SetTimeFollow(float seconds) override { timeFollow = seconds; }
    void ResetDeltaPoint() override { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(Vec3 addMore) override { deltaPoint += addMore; }
    void SetObjectFollow(GameObject* newObject) override;
    void ResetPointAngle();
    void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) override;
    void StartAllowFollow() { allowFollow = true; }
    void CheckDoneAnimation();
    // Lowers the pitch by `degrees`, never below 0, keeping the other two angles (flights, the balloon).
    void PitchDown(float degrees) override;

    // The follow target of this frame: the followed position plus the offset after the roof compression.
    Vec3 TargetPoint() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    Animator* OpeningAnimator() const;
    bool CompressHeight(const GameObject& followed) const;
};

}  // namespace qr
