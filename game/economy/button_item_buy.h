// ButtonItemBuy: an in-run consumable button (head start or score booster) under
// Modules::scene.containButtonBuy. Pressing it spends one from the stock and starts the item on the hero; the
// head start also ends the swipe tutorial at its last step.
#pragma once

#include "game/state/scene_components.h"

namespace qr {

class ButtonItemBuy : public ButtonItemBuyBase {
  public:
    // The button's click; does nothing outside play.
    void ClickButton();

  private:
    void ShowStock(int stock);
    void EndTutorial();
};

}  // namespace qr
