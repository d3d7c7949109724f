// Small spinning decorations: RotateQuads turns its object about its own z axis every physics step;
// RotateZModels does the same only between StartRotate and StopRotate.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr {

class RotateQuads : public Component {
  public:
    float speedRotate = 100;
    void FixedUpdate() override;
};

class RotateZModels : public Component {
  public:
    float speedRotate = 100;
    Vec3 originAngle = Vec3::Zero();
    void StartRotate() { rotating_ = true; }
    void StopRotate();
    bool rotating() const { return rotating_; }
    void FixedUpdate() override;

  private:
    bool rotating_ = false;
};

// DisableMe: DisableObjects hides its own object (called from animation events).
class DisableMe : public Component {
  public:
    void DisableObjects();
};

}  // namespace qr
