// IFollowCamera: the follow camera as the runner steers it during a run: how fast it follows, what it
// follows and its pitch. The camera controller on the main camera provides it.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace qr {

class GameObject;

class IFollowCamera {
  public:
    static constexpr std::string_view kServiceName = "follow camera";
    virtual ~IFollowCamera() = default;

    // Back to the camera's own follow time.
    virtual void ResetTimeFollow() = 0;
    // Follow with this smoothing time in seconds.
    virtual void SetTimeFollow(float seconds) = 0;
    // Follow `target` (the runner, or a gate the hero flies through); null keeps the current target.
    virtual void SetObjectFollow(GameObject* target) = 0;
    // Lowers the camera's pitch (rotation about x) by `degrees`, never below 0, keeping its other angles.
    virtual void PitchDown(float degrees) = 0;
    // Moves the follow offset by `addMore` (the balloon ride raises it), and back to its base.
    virtual void UpdateDeltaPoint(Vec3 addMore) = 0;
    virtual void ResetDeltaPoint() = 0;
    // Holds the camera at a fixed point and angles (degrees) for `timeStay` seconds, then follows again
    // with `newTimeFollow` (the overview of a bonus road).
    virtual void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) = 0;
};

}  // namespace qr
