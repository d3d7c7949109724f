// Scene effects the main screen resets: the fog controller of the track and particle effects. Their
// owners derive from these or install the calls; until then the calls do nothing.
#pragma once

#include "engine/core/component.h"

namespace qr {

class GameObject;

class IFogController : public Component {
  public:
    // Back to the menu's fog and sky values.
    virtual void ResetValue() = 0;
};

struct EffectsApi {
    // Stops a particle effect (the speed lines) without hiding its object.
    static inline void (*stopParticles)(GameObject& effect) = nullptr;

    static void StopParticles(GameObject* effect) {
        if (effect && stopParticles) stopParticles(*effect);
    }
};

}  // namespace qr
