// IRaceScreen: the main screen as the online race reaches it: the race's start (as a tap to play), the
// in-run interface and pause button around it, the banking of a race run when its result screen is built,
// and the way back to the menu. The main screen's side provides it (game/core/race_screen_link.h).
#pragma once

#include <string_view>

namespace qr {

class IRaceScreen {
  public:
    static constexpr std::string_view kServiceName = "race screen";
    virtual ~IRaceScreen() = default;

    // The race starts: the main screen starts a run as a tap would (ClickPlayGame(false)).
    virtual void StartRaceRun() = 0;
    // The in-run interface (score, coins, buttons) goes for the result screen.
    virtual void HidePlayInterface() = 0;
    // The pause button works again (it is disabled during a race).
    virtual void EnablePauseButton() = 0;
    // Banks the run's coins, records a new best score and saves the track position in one commit.
    virtual void BankRun() = 0;
    // The result screen's background takes the winner's or the loser's colours.
    virtual void ColorResult(bool win) = 0;
    // Back to the menu, ready for a new run.
    virtual void ResetMainScreen() = 0;
};

}  // namespace qr
