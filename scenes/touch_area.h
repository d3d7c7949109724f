// ScreenTouchArea: the binding of the pointer to the main screen. Full-screen widgets above the game (the
// tap-to-play control) take a touch first; every other touch goes to the main screen's three input
// operations: down, held (every frame), up.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class PageMainGame;
namespace ui {
class Button;
}

class ScreenTouchArea : public Component {
  public:
    Ref<PageMainGame> page;
    // Widgets covering the whole screen, topmost first; an active, usable one takes the touch and is
    // clicked when the pointer is lifted.
    std::vector<Ref<ui::Button>> overlayButtons;
    // Shown whenever a dialog is open: a widget over the whole screen under the dialogs, so a touch
    // anywhere but on the dialog's own buttons reaches nothing (not the menu, the HUD or the game).
    Ref<GameObject> dialogBlocker;

    void Update() override;
    void LateUpdate() override { SyncBlocker(); }

  private:
    void SyncBlocker();
    Ref<ui::Button> captured_;
    bool pageTouch_ = false;
    bool uiTouch_ = false;  // the press in progress belongs to a canvas widget
};

}  // namespace qr
