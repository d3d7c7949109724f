/*
 * Labels the result dialog's button and, on a click, hides the dialog, the result panel and the
 * win or lose banner before IRaceScreen::ResetMainScreen takes over.
 */
#include "game/race/message_result_online.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/state/modules.h"
#include "game/state/race_screen.h"

namespace qr {

void MessageResultOnline::ShowMessageBox() {
    if (ui::Text* caption = textButOkay.Get()) {
        caption->fontRole = 'A';
        caption->SetText(Modules::GetText("playBonusButton"));
    }
}

void MessageResultOnline::ButtonOkayClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    gameObject()->SetActive(false);
    if (GameObject* result = Modules::scene.parentResultOnline.Get()) result->SetActive(false);
    if (GameObject* banner = Modules::scene.panelTextEffectWinLose.Get()) banner->SetActive(false);
    // Cleared ahead of ResetMainScreen, so the reset already runs with it off.
    Modules::run.autoTapPlay = false;
    Modules::Service<IRaceScreen>().ResetMainScreen();
}

}  // namespace qr
