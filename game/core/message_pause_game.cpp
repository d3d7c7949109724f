/*
 * Stops game time while the pause box is open and gives it back in one of two ways: closing hands
 * over to the countdown, while home restores time itself, banks the run and resets the main page.
 * Once closing has begun, further close taps and back keys do nothing until the box is shown
 * again.
 */
#include "game/core/message_pause_game.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/message_time_count.h"
#include "game/core/page_main_game.h"
#include "game/core/run_end.h"
#include "game/state/back_key.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

void SetTextA(const Ref<ui::Text>& text, std::string_view key) {
    ui::Text* t = text.Get();
    if (!t) return;
    t->SetText(Modules::GetText(key));
    t->fontRole = 'A';
}

}  // namespace

void MessagePauseGame::ShowMessageBox() {
    UpdateLanguages();
    world().time().SetTimeScale(0);
    // The same box serves every pause, so the flag from the last closing has to be cleared.
    closing_ = false;
    openedFrame_ = time().frameCount();
}

void MessagePauseGame::UpdateLanguages() {
    SetTextA(textSetting, "playSetting");
    SetTextA(textGoHome, "playGoHome");
    SetTextA(textButUpVideo, "menuUpVideo");
}

void MessagePauseGame::Update() {
    if (closing_ || time().frameCount() == openedFrame_) return;
    if (TakeBackKeyFor(*gameObject())) ButtonCloseClick();
}

void MessagePauseGame::ButtonCloseClick() {
    if (closing_) return;  // one countdown per pause
    closing_ = true;
    FireTrigger(*gameObject(), "TriClose");
    GameObject* countdown = countTimeResume.Get();
    if (countdown) {
        countdown->SetActive(true);
        if (auto* count = countdown->GetComponent<MessageTimeCount>()) {
            // Set before StartCount, so the count starts with its number template in place.
            count->effectTimeShow = effectCount;
            count->StartCount();
        }
    } else {
        world().time().SetTimeScale(1);  // no countdown to give time back: resume at once
    }
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
    world().time().SetTimeScale(1);
    // Banked before ResetGame, while the run's results are still there to be counted.
    RunEnd::BankRun();
    gameObject()->SetActive(false);
    Modules::run.autoTapPlay = false;
    if (PageMainGame* page = pageMainGame.Get()) page->ResetGame();
}

}  // namespace qr
