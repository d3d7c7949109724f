/*
 * Plays the shared bonus-text clip on every enable, keeping no state.
 */
#include "game/core/play_audio_on_activate.h"

#include "game/state/modules.h"

namespace qr {

void PlayAudioOnActivate::OnEnable() {
    Modules::PlayAudioClipFree(Modules::sounds.audioBonusText, false);
}

}  // namespace qr
