// BuyItemController: the stock line of a consumable entry in the shop ("Total: 3"; the chest box says it is
// used right after purchase).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class BuyItemController : public Component {
  public:
    int codeItem = 0;
    Ref<ui::Text> textTotal;

    void LoadDataNow();
    // The stock line of a consumable in the current language.
    static std::string StockLine(int codeItem);
};

}  // namespace qr
