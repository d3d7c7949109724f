// RunEnd: the end of a run and what happens around it: the save-me offer after a crash, game over (the
// coins banked, a new best score, the track position saved, then the new-best, mystery-box or results
// page), the paid revival, the first-run bonus, and the banners and reward panel of a run. It sits on the
// main camera beside the main screen; the scene provides it as the run-end service the runner and the
// track reach (and it withdraws itself when destroyed).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/run_end_service.h"

namespace qr {

class PageMainGame;

// The save-me dialog's component (MessageSaveMe), found on Modules::scene.mesSaveMeBox.
class IMessageSaveMe : public Component {
  public:
    // Fills the texts and starts the countdown.
    virtual void StartShowMessage() = 0;
};

class RunEnd : public Component, public IRunEnd {
  public:
    Ref<PageMainGame> page;  // the main screen of this scene: reset after a page is missing, the chaser

    // Saves the track position, banks the run's coins and records a new best score, all in one commit (a
    // kill in between can neither pay the coins twice nor lose them); true when the score is a new best.
    // Game over and Home from the pause box both end a run this way.
    static bool BankRun();

    void OnDestroy() override;

    void OpenSaveMeBox() override;
    int RevivalPrice() const override;
    void HandleGameOver() override;
    bool HandleReborn() override;
    void ShowBonusFirst() override;
    void ShowMessageBonusRoad(int typeMessage) override;
    void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) override;
    void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                Vec3 pointShow) override;
};

}  // namespace qr
