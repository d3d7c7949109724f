// ShadowFixed: a character's blob shadow, laid flat on whatever is under it (the ground, a train's roof),
// found by a ray straight down each frame. The shadow is one object made from a template on first need,
// then moved, shown and hidden; it fades and shrinks as the character rises above the surface.
#pragma once

#include <string>

#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "game/state/camera_controller_api.h"

namespace qr {

class ShadowFixed : public IShadowFixed {
  public:
    std::string fakeShadow = "FakeShadow";  // template of the shadow object (it carries a BlobShadow)
    Ref<GameObject> pointRaycast;           // origin of the ray (the feet); the object itself when unset
    LayerMask colliderAllow = LayerMask::All();
    float rayLength = 50;
    float fadeHeight = 6;  // above the surface by this much the shadow has faded away

    void RemoveShadow() override;
    void SetActiveShadow(bool value);
    GameObject* shadow() const { return shadowShow_.Get(); }

    void Update() override;
    void OnDestroy() override { RemoveShadow(); }

  private:
    void Hide();
    Ref<GameObject> shadowShow_;
};

}  // namespace qr
