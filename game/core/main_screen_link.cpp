/*
 * Forwards the pages' calls through a reference read anew on each call, so a call does nothing
 * when there is no page. On destruction it withdraws its service registration.
 */
#include "game/core/main_screen_link.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/state/modules.h"
#include "game/state/services.h"

namespace qr {

void MainScreenLink::OnDestroy() {
    GameServices::Of(world()).Withdraw<IMainScreen>(*this);
}

void MainScreenLink::ResetGame() {
    if (PageMainGame* p = page.Get()) p->ResetGame();
}

void MainScreenLink::CheckTapNow() {
    if (PageMainGame* p = page.Get()) p->CheckTapNow();
}

void MainScreenLink::UpdateKeys() {
    PageMainGame* p = page.Get();
    if (!p) return;
    p->UpdateKeys();
    // Written after the page's own update, with the total taken from the profile.
    if (ui::Text* total = p->textTotalKeys.Get()) total->SetText(std::to_string(Modules::profile.totalKey));
}

}  // namespace qr
