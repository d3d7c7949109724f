// ButtonUpgradesItem: the BUY button of an upgrade. It buys the next level (coins and level saved as one
// commit) and lets its entry show the new price and bar; not enough coins (checked first) or the top level
// show a message in place of the bar for a second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class GameObject;
class UpgradesController;
namespace ui {
class Text;
}

class ButtonUpgradesItem : public Component {
  public:
    int codeItem = 0;
    Ref<GameObject> progressBox;  // the entry's bar object
    Ref<UpgradesController> entry;
    Ref<ui::Text> textNote;
    Ref<ui::Text> textCoin;
    Color colorError = Color(1, 0, 0, 1);
    Color originColorNote = Color::White();

    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();

  private:
    void ShowError(const char* key);
    bool colorTaken_ = false;
};

}  // namespace qr
