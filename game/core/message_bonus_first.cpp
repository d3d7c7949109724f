#include "game/core/message_bonus_first.h"

#include "engine/core/game_object.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"

namespace qr {

void MessageBonusFirst::ButtonCloseBox() {
    // Closed once: the box is hidden before the run ends, so a second tap finds no active button.
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    Modules::Service<IRunEnd>().HandleGameOver();
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

}  // namespace qr
