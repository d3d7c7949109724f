// RunEffectViewEnemy: the race panel, shown in place of the rival panel while a race runs. It shows the
// opponent's avatar and live picture, gives the race's one result (the first call of StartView counts,
// any later one is ignored), counts it for the next score post, plays the win or lose animation, and at
// its end (HideEffect) builds the result screen: the run stops on a win, the banner shows, the run is
// banked and the result dialog opens.
//
// Saving: the race counters (winNow, loseNow) are saved with the result, so a quit before the next
// successful score post loses none. A win milestone is paid and saved as paid in one commit when the
// banner shows it, and the run's coins and best score are banked when the result screen is built, so a
// player who quits on the result screen keeps them.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/race_dialogs.h"
#include "game/state/sound_clips.h"

namespace qr {

class GameObject;
namespace ui {
class Text;
class Image;
}  // namespace ui

class RunEffectViewEnemy : public IRunEffectViewEnemy {
  public:
    // The animator's triggers (states "Win", "Lose" and "Close"; the end of "Win" and "Lose" calls
    // HideEffect).
    static constexpr const char* kTriWin = "TriWin";
    static constexpr const char* kTriLose = "TriLose";
    static constexpr const char* kTriClose = "TriClose";

    Ref<ui::Text> textMessage;
    Color colorWin = Color(0, 1, 0, 1);
    Color colorLose = Color(1, 0, 0, 1);
    AudioClipHandle audioEffect;
    Ref<ui::Image> avatarEnemy;
    Ref<ui::Text> textNameEnemy;  // the opponent's name, as the room service holds it
    Ref<ui::Image> imageCheck;
    Ref<GameObject> imageLoading;
    Ref<GameObject> modelResultOnline;
    Ref<GameObject> resultOnlineBox;  // the result dialog (MessageResultOnline); Modules' when unset
    bool statusRun = false;           // the race's result was given
    bool mesWin = true;               // the last result was a win
    std::string stringTitle;          // milestone title of the last win
    int bonusCoins = 0;               // milestone bonus of the last win

    // A race starts: no result yet; the panel shows in place of the rival panel.
    void BeginRace();
    // The main screen shows the panel a second into the race's run: the avatar and the waiting look. A
    // result already given in that second stays (and its animation goes on).
    void ResetView() override;
    // The race's result; the first call of a race counts. The panel shows (if it was not yet) to play it.
    void StartView(bool gameWin);
    // The opponent's first live picture came: the waiting look goes.
    void OnLiveFrame();
    // End of the win or lose animation.
    void HideEffect();

  private:
    int pendingTotalWin_ = 0, pendingBonusWin_ = 0;  // the milestone state the banner saves
    bool milestonePending_ = false;
};

}  // namespace qr
