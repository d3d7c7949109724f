// UpgradesController: an upgrade entry of the shop: the price of its next level and the bar of its level
// (level / maxLevelItem). The price is the catalogue's; the label only shows it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/economy/shop_catalogue.h"

namespace qr {

class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

class UpgradesController : public Component {
  public:
    int codeItem = 0;
    Ref<ui::Image> progressBox;
    Ref<ui::Text> textCost;
    Ref<GameObject> textNote;  // the message line, hidden while idle
    float maxCost = shop::kMaxUpgradeCost;

    void Start() override;
    void LoadDataNow();
    // The price of the next level now.
    int Price() const;
};

}  // namespace qr
