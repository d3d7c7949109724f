// CurvedController: the world bend's slow random walk. During play each of the four bend amounts walks
// from one bound to another in steps drawn per leg, so the road ahead curves left, right, up and down. The
// amounts live in the renderer's RenderSettings.bend; switching this object off straightens the world.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr {

struct BendSettings;

class CurvedController : public Component {
  public:
    float maxXBend = 0, minXBend = 0, maxXBias = 0, minXBias = 0;
    float maxYBend = 0, minYBend = 0, maxYBias = 0, minYBias = 0;
    // Range (low, high) of the step per physics step, multiplied by the game speed when a leg starts.
    Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    BendSettings* bend_ = nullptr;  // the world-bend controller: the renderer's settings, owned by the world
};

}  // namespace qr
