/*
 * Starts a sound and child effects together, and judges playing only by a clock deadline, which
 * each new Play sets afresh from the current time.
 */
#include "game/track/play_particle.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/state/modules.h"

namespace qr {

bool PlayParticle::IsPlay() const {
    return time().timeAsDouble() < playUntil_;
}

void PlayParticle::Play(bool isCoins) {
    if (audioPlay) Modules::PlayAudioClipFree(audioPlay, isCoins);
    playUntil_ = time().timeAsDouble() + durationEffect;
    if (startChildEffects) startChildEffects(*gameObject());
}

}  // namespace qr
