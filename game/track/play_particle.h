// PlayParticle: one pooled effect (coin appear, coin collected, power-up collected): a sound and the
// particle effects on its children. The pools of the flying-pickup spawner hold these.
#pragma once

#include "engine/core/component.h"
#include "game/state/sound_clips.h"

namespace qr {

class PlayParticle : public Component {
  public:
    AudioClipHandle audioPlay;
    // How long one play lasts, seconds (the length of its child effects).
    float durationEffect = 1.0f;

    // Starts the particle effects of an object's children; installed by the scene once particles draw.
    static inline void (*startChildEffects)(GameObject& effect) = nullptr;

    // Whether the effect is still playing.
    bool IsPlay() const;
    // Plays the sound (as a coin sound when isCoins) and starts every child's effect.
    void Play(bool isCoins);

  private:
    double playUntil_ = -1;
};

}  // namespace qr
