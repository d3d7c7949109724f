/*
 * Shows the price of a revival and the keys owned, then either retries the revival or ends the
 * run. Both buttons hide the box.
 */
#include "game/core/message_buy_keys.h"

#include "engine/core/game_object.h"
#include "game/core/page_main_game.h"
#include "game/core/run_end.h"
#include "game/state/modules.h"

namespace qr {

void MessageBuyKeys::StartShowMessage() {
    if (PageMainGame* page = pageMainGame.Get()) {
        page->UpdateNeedKeys(Modules::Service<IRunEnd>().RevivalPrice());
        page->UpdateKeys();
    }
}

void MessageBuyKeys::ButtonApply() {
    // False means no revival took place; the box closes either way, so the run has to be ended
    // here.
    if (!Modules::Service<IRunEnd>().HandleReborn()) {
        EndRun();
        Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    }
    gameObject()->SetActive(false);
}

void MessageBuyKeys::ButtonCancel() {
    EndRun();
    gameObject()->SetActive(false);
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

void MessageBuyKeys::EndRun() {
    // Below 1 the bonus is still due; its own box ends the run when closed.
    if (Modules::profile.bonusFirst < 1)
        Modules::Service<IRunEnd>().ShowBonusFirst();
    else
        Modules::Service<IRunEnd>().HandleGameOver();
}

}  // namespace qr
