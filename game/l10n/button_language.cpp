/*
 * Passes a tap on to the language box with this line's index, doing nothing without a box.
 */
#include "game/l10n/button_language.h"

#include "engine/core/game_object.h"
#include "game/l10n/message_list_language.h"

namespace qr {

void ButtonLanguage::ClickButton() {
    if (GameObject* box = listLanguageBox.Get())
        if (auto* languages = box->GetComponent<MessageListLanguage>()) languages->ChangeLanguage(indexLang);
}

}  // namespace qr
