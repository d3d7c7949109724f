/*
 * Runs the opponent's panel through one race: cleared at the start, loading mark off at the first
 * live picture, result banner, then the hand-over to the result box. The calls come in that order:
 * BeginRace, OnLiveFrame, StartView, HideEffect. statusRun ties them together: StartView sets it,
 * which blocks a second result and any ResetView, HideEffect does nothing without it, and
 * BeginRace clears it for the next race. A win's milestone is worked out in StartView but written
 * to the profile only in HideEffect.
 */
#include "game/race/run_effect_view_enemy.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/message_result_online.h"
#include "game/race/network_magnager.h"
#include "game/race/race_milestones.h"
#include "game/race/race_stats.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/race_screen.h"
#include "game/state/run_end_service.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

// An empty reference is skipped, so a scene may lack the object.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

HeroController* Runner() {
    GameObject* hero = Modules::scene.mainCharacter.Get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

}  // namespace

void RunEffectViewEnemy::BeginRace() {
    // Has to be cleared before ResetView below, which returns at once while a result stands.
    statusRun = false;
    milestonePending_ = false;
    // The race panel stands in for the rival panel from the start: the rival list is no part of a race.
    gameObject()->SetActive(true);
    // Hidden for the length of the race; HideEffect shows it again.
    if (GameObject* rival = Modules::scene.panelHighScoreNow.Get()) rival->SetActive(false);
    ResetView();
}

// Puts the panel back to its waiting look. Once a result is in, it leaves the banner alone.
void RunEffectViewEnemy::ResetView() {
    if (statusRun) return;
    if (ui::Image* avatar = avatarEnemy.Get())
        avatar->sprite = Modules::social.fbEnemyAvatar.empty() ? Modules::scene.iconAvatarNull
                                                               : Modules::social.fbEnemyAvatar;
    GameObject& self = *gameObject();
    // The result triggers are cleared before the close one fires, so one left from an earlier race
    // does not compete with it.
    ResetTrigger(self, kTriWin);
    ResetTrigger(self, kTriLose);
    FireTrigger(self, kTriClose);
    if (ui::Image* check = imageCheck.Get()) check->sprite = "";
    if (ui::Text* name = textNameEnemy.Get()) {
        GameObject* room = Modules::scene.networkManager.Get();
        NetworkMagnager* manager = room ? room->GetComponent<NetworkMagnager>() : nullptr;
        name->richText = false;  // a player's name is text, never markup
        name->SetText(manager ? manager->OpponentName() : std::string());
    }
    // Stays on until OnLiveFrame or StartView turns it off.
    Show(imageLoading, true);
    if (ui::Text* text = textMessage.Get()) text->SetText("");
}

void RunEffectViewEnemy::OnLiveFrame() {
    Show(imageLoading, false);
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    if (statusRun) return;  // only the first result of a race counts
    statusRun = true;
    GameObject& self = *gameObject();
    self.SetActive(true);  // a result in the race's first second comes before the main screen shows it
    // The result can come before any live picture did, with the loading mark still on.
    Show(imageLoading, false);
    ui::Text* text = textMessage.Get();
    RaceState& race = Modules::race;
    if (!gameWin) {
        ResetTrigger(self, kTriWin);
        ResetTrigger(self, kTriClose);
        FireTrigger(self, kTriLose);
        if (text) {
            text->SetText(Modules::GetText("playLoseTop") + "\n" + Modules::GetText("playLoseDown"));
            text->color = colorLose;
        }
        // Counted here and not in HideEffect, so the tally does not wait for the banner to close.
        race.loseNow += 1;
        Modules::Save(race.loseNow);
        ++RaceStats::counters.losses;
        mesWin = false;
    } else {
        ResetTrigger(self, kTriLose);
        ResetTrigger(self, kTriClose);
        FireTrigger(self, kTriWin);
        if (text) {
            text->SetText(Modules::GetText("playWinTop") + "\n" + Modules::GetText("playWinDown"));
            text->color = colorWin;
        }
        race.winNow += 1;
        Modules::Save(race.winNow);
        ++RaceStats::counters.wins;
        mesWin = true;
        // HideEffect passes title and coins on for every win, so an earlier race's values must not
        // remain when this win pays nothing.
        stringTitle.clear();
        bonusCoins = 0;
        // With totalWin 9 and bonusWin 1 this win gives totalWin 10, bonusWin 2, 5000 coins and
        // winsNamed 10; with bonusWin 0 it pays 6000, the missed third win included.
        const RaceMilestone milestone =
            NextWinMilestone(Modules::profile.totalWin, Modules::profile.bonusWin);
        if (milestone.counted) {
            // Paid and saved together when the banner shows it (HideEffect).
            milestonePending_ = true;
            // Kept even when no coins are due: a fifth win pays nothing but still has to raise
            // totalWin.
            pendingTotalWin_ = milestone.totalWin;
            pendingBonusWin_ = milestone.bonusWin;
            bonusCoins = milestone.coins;
            if (milestone.winsNamed > 0) {
                stringTitle = Modules::GetText("playWinXTimes");
                // Only the first question mark gives way to the number; a text without one is
                // shown as it is.
                if (const std::size_t at = stringTitle.find('?'); at != std::string::npos)
                    stringTitle.replace(at, 1, std::to_string(milestone.winsNamed));
            }
        }
    }
    if (audioEffect && Modules::settings.volumeAction >= 1) Modules::PlayAudioClipFree(audioEffect, false);
}

void RunEffectViewEnemy::HideEffect() {
    if (!statusRun) return;
    gameObject()->SetActive(false);
    Show(Modules::scene.panelHighScoreNow, true);
    IRaceScreen& screen = Modules::Service<IRaceScreen>();
    screen.HidePlayInterface();
    {
        // The win milestone, its coins and the run's coins and best score: one commit.
        SaveLoadData::Transaction together;
        if (mesWin) {
            // On a win the local runner may still be running, so it is stopped before the result
            // shows; a loss comes from a run that has already ended.
            if (HeroController* hero = Runner()) hero->SetStopGame();
            if (milestonePending_) {
                Modules::profile.totalWin = pendingTotalWin_;
                Modules::profile.bonusWin = pendingBonusWin_;
                Modules::Save(Modules::profile.bonusWin);
                // Cleared once written, so the same pending totals are not applied again.
                milestonePending_ = false;
            }
            // The first argument tells the outcome: 0 for a win, 1 for a loss.
            Modules::Service<IRunEnd>().ShowMessageWinLose(0, stringTitle, bonusCoins);
        } else {
            Modules::Service<IRunEnd>().ShowMessageWinLose(1, "", 0);
        }
        // Has to stay inside the braces, while the transaction is open, to share its commit.
        screen.BankRun();
    }
    screen.ColorResult(mesWin);
    Show(Modules::scene.parentResultOnline, true);
    // The panel's own box goes first; the scene's is used when none is set here.
    const Ref<GameObject>& box = resultOnlineBox ? resultOnlineBox : Modules::scene.resultOnlineBox;
    if (GameObject* dialog = box.Get()) {
        dialog->SetActive(true);
        FireTrigger(*dialog, "TriOpen");
        if (auto* result = dialog->GetComponent<MessageResultOnline>()) result->ShowMessageBox();
    }
    Modules::run.startViewOnline = false;
}

}  // namespace qr
