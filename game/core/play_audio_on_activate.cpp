#include "game/core/play_audio_on_activate.h"

#include "game/core/modules.h"

namespace qr {

void PlayAudioOnActivate::OnEnable() {
    Modules::PlayAudioClipFree(Modules::audioBonusText, false);
}

}  // namespace qr
