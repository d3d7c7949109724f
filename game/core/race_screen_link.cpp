/*
 * Forwards the race's requests to the main page, the run's banking and the result colours.
 * References are looked up on each call and empty ones are skipped, so a scene may leave some out.
 */
#include "game/core/race_screen_link.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/color_bg_win_lose.h"
#include "game/core/page_main_game.h"
#include "game/core/pages_api.h"
#include "game/core/run_end.h"
#include "game/state/services.h"

namespace qr {

void RaceScreenLink::StartRaceRun() {
    if (PageMainGame* main = page.Get()) main->ClickPlayGame(false);
}

void RaceScreenLink::HidePlayInterface() {
    if (PageMainGame* main = page.Get())
        if (GameObject* hud = main->containUIPlay.Get()) hud->SetActive(false);
}

void RaceScreenLink::EnablePauseButton() {
    PageMainGame* main = page.Get();
    GameObject* pause = main ? main->buttonPause.Get() : nullptr;
    if (!pause) return;
    // IButtonStatus takes precedence; the plain button is made interactable only when that
    // component is absent.
    if (auto* status = pause->GetComponent<IButtonStatus>())
        status->Enable();
    else if (auto* button = pause->GetComponent<ui::Button>())
        button->interactable = true;
}

void RaceScreenLink::BankRun() {
    // The new-record answer is dropped here, so banking a race opens no high-score page.
    RunEnd::BankRun();
}

void RaceScreenLink::ColorResult(bool win) {
    if (ColorBGWinLose* color = colorResult.Get()) color->SetColor(win);
    if (ui::Image* tint = resultBackground.Get()) tint->color = win ? winTint : loseTint;
}

void RaceScreenLink::ResetMainScreen() {
    if (PageMainGame* main = page.Get()) main->ResetGame();
}

void RaceScreenLink::OnDestroy() {
    // Withdrawn here so that the services do not keep pointing at a destroyed component.
    GameServices::Of(world()).Withdraw<IRaceScreen>(*this);
}

}  // namespace qr
