/*
 * Runs the quit dialog: opening it refreshes the captions and plays the opening trigger, and its
 * two buttons either pass the quit on to the host or play the closing trigger.
 */
#include "game/host/message_quit.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/state/back_key.h"
#include "game/state/host_calls.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

void Caption(const Ref<ui::Text>& text, const char* key) {
    // A caption that isn't wired up is skipped.
    if (ui::Text* t = text.Get()) {
        t->fontRole = 'A';
        t->SetText(Modules::GetText(key));
    }
}

}  // namespace

void MessageQuit::UpdateLanguages() {
    Caption(textTitle, "menuQuitAsk");
    Caption(textQuit, "menuQuitGame");
    Caption(textCancel, "menuCancel");
}

void MessageQuit::StartShowMessage() {
    UpdateLanguages();
    gameObject()->SetActive(true);
    // Clears a close still waiting from the last cancel, which could shut the dialog as it opens.
    ResetTrigger(*gameObject(), "TriClose");
    FireTrigger(*gameObject(), "TriOpen");
}

void MessageQuit::ButtonQuitClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    Modules::Service<IHostCalls>().QuitCallBack();
}

void MessageQuit::ButtonCancelClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    FireTrigger(*gameObject(), "TriClose");
}

void MessageQuit::Update() {
    // The back key takes the cancel path, click sound included, and so never quits.
    if (TakeBackKeyFor(*gameObject())) ButtonCancelClick();
}

}  // namespace qr
