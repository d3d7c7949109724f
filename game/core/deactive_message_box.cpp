/*
 * Deactivates the whole object it sits on, not just itself, and plays the message sound.
 */
#include "game/core/deactive_message_box.h"

#include "engine/core/game_object.h"
#include "game/core/modules.h"

namespace qr {

void DeactiveMessageBox::DeactiveBox() {
    gameObject()->SetActive(false);
}

void DeactiveMessageBox::PlayAudioShow() {
    Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}

}  // namespace qr
