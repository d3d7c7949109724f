#include "game/core/message_buy_keys.h"

#include "engine/core/game_object.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/run_end_api.h"

namespace qr {

void MessageBuyKeys::StartShowMessage() {
    if (PageMainGame* page = pageMainGame.Get()) {
        page->UpdateNeedKeys(RunEndApi::RevivalPrice());
        page->UpdateKeys();
    }
}

void MessageBuyKeys::ButtonApply() {
    if (!Modules::HandleReborn()) {
        EndRun();
        Modules::PlayAudioClipFree(Modules::audioButton, false);
    }
    gameObject()->SetActive(false);
}

void MessageBuyKeys::ButtonCancel() {
    EndRun();
    gameObject()->SetActive(false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageBuyKeys::EndRun() {
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

}  // namespace qr
