/*
 * Handles the rate dialog's captions and its two ways out. Both end in ButtonCloseClick, but only
 * the rate button first saves clickRate and opens the store address.
 */
#include "game/host/message_rate.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/host/host_settings.h"
#include "game/platform/browser.h"
#include "game/state/back_key.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

void Caption(const Ref<ui::Text>& text, const char* key, char role) {
    if (ui::Text* t = text.Get()) {
        t->fontRole = role;
        t->SetText(Modules::GetText(key));
    }
}

}  // namespace

// Sets texts only and neither activates nor animates the dialog, which is why UpdateLanguages can
// call it at any time.
void MessageRate::StartShowMessage() {
    Caption(textTitle, "menuRate", 'A');
    Caption(textButton, "menuButtonRate", 'A');
    Caption(textNote, "menuNoteRate", 'B');
}

void MessageRate::ButtonRateClick() {
    Modules::profile.clickRate = 1;
    // Saved before the browser is called, so the press is recorded whatever becomes of the page.
    Modules::Save(Modules::profile.clickRate);
    Browser::Current().OpenAddress(HostSettings::Current().storeAddress);
    ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() {
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

void MessageRate::Update() {
    if (TakeBackKeyFor(*gameObject())) ButtonCloseClick();
}

}  // namespace qr
