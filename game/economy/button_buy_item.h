// ButtonBuyItem: the BUY button of a consumable in the shop. A hoverboard, head start or score booster adds
// one to the stock; a chest box is a mystery box opened at once: its reward is drawn and paid together with
// the price (one saved commit), and the mystery-box page then only reveals it. Not enough coins or a full
// stock show a message on the entry's line for a second and change nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class ButtonBuyItem : public Component {
  public:
    int codeItem = 0;
    Ref<ui::Text> textCost;  // shows the price (from the catalogue)
    Ref<ui::Text> textNote;  // the stock line, and the messages
    Ref<ui::Text> textCoin;  // the page's coin counter
    Color colorNotCoin = Color(1, 0, 0, 1);
    Color originColorNote = Color::White();

    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();
    // Writes the price into textCost.
    void ShowPrice();

  private:
    void ShowError(const char* key);
    bool colorTaken_ = false;
};

}  // namespace qr
