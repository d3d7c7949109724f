// ChangeHeightFog: during a balloon flight the fog thins and the fake-city backdrop fades as the hero
// climbs; ResetValue puts the menu's fog and backdrop back. Writes the renderer's RenderSettings.fog.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/scene_effects_api.h"

namespace qr {

class ChangeHeightFog : public IFogController {
  public:
    float maxHeight = 50;
    Vec2 fogOrigin{70, 130};  // fog start and end at the ground
    Vec2 fogMinValue{0, 30};  // the thinnest fog high up
    Color colorOrigin = Color::White();
    Ref<GameObject> fakeCity;  // the backdrop whose renderers fade (its "_Color")

    void ResetValue() override;
    void Update() override;

  private:
    void SetBackdropColor(Color color);
};

}  // namespace qr
