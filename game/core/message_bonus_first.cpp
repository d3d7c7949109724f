#include "game/core/message_bonus_first.h"

#include "engine/core/game_object.h"
#include "game/core/modules.h"

namespace qr {

void MessageBonusFirst::ButtonCloseBox() {
    // Closed once: the box is hidden before the run ends, so a second tap finds no active button.
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace qr
