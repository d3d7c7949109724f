// IRunEnd: the end of a run and what happens around it, as the runner, the track and the bot reach it:
// the save-me offer after a crash, game over, a paid revival, the first-run bonus, and the banners the run
// shows (bonus road, race result, mission rewards). The main screen's run-end code provides it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace qr {

class IRunEnd {
  public:
    static constexpr std::string_view kServiceName = "run end";
    virtual ~IRunEnd() = default;

    // Shows the save-me box, fires "TriOpen" on it and starts its offer (the hero calls this after a crash
    // once the state is still over).
    virtual void OpenSaveMeBox() = 0;
    // The price of the next revival in keys: 2 to the power timeSaveMe (1, 2, 4 ...), held at the int range.
    virtual int RevivalPrice() const = 0;
    // Banks the coins, records a new best score, saves the track position and opens the next page.
    virtual void HandleGameOver() = 0;
    // Pays the revival price and revives the runner; false (nothing changed) when the keys do not suffice.
    virtual bool HandleReborn() = 0;
    // The one-time bonus of the first run that ends without a revival: 5000 coins and a board.
    virtual void ShowBonusFirst() = 0;
    // The bonus-road banner (the streamer shows it with kind 2).
    virtual void ShowMessageBonusRoad(int typeMessage) = 0;
    // The online race banner: typeMessage 0 win, 1 loss; a title and valueBonus >= 1 pay valueBonus coins.
    virtual void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) = 0;
    // Pays a reward (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters) and shows it on
    // panelBonus. pointShow is not used.
    virtual void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                        Vec3 pointShow) = 0;
};

}  // namespace qr
