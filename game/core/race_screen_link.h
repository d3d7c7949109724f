// RaceScreenLink: the main screen's side of the online race (the race-screen service): it starts a race's
// run as a tap would, hides the in-run interface for the result screen, gives the pause button back, banks
// the race run, colours the result and resets the main screen. It sits on the main camera beside the main
// screen; the scene provides it (and it withdraws itself when destroyed).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/race_screen.h"

namespace qr {

class PageMainGame;
class ColorBGWinLose;
namespace ui {
class Image;
}

class RaceScreenLink : public Component, public IRaceScreen {
  public:
    Ref<PageMainGame> page;
    Ref<ColorBGWinLose> colorResult;  // the result screen's 3D background and glow, when the scene has one
    Ref<ui::Image> resultBackground;  // the result screen's tint over the game
    Color winTint = Color(0.1f, 0.45f, 0.15f, 0.45f);
    Color loseTint = Color(0.5f, 0.05f, 0.05f, 0.45f);

    void StartRaceRun() override;
    void HidePlayInterface() override;
    void EnablePauseButton() override;
    void BankRun() override;
    void ColorResult(bool win) override;
    void ResetMainScreen() override;

    void OnDestroy() override;
};

}  // namespace qr
