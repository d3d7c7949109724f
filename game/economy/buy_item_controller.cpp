/*
 * Fills a shop entry's label from the stock lookup; a null pointer means the code keeps no count,
 * so a stock of 0 still prints as a number.
 */
#include "game/economy/buy_item_controller.h"

#include "engine/ui/text.h"
#include "game/economy/shop_catalogue.h"
#include "game/state/modules.h"

namespace qr {

std::string BuyItemController::StockLine(int codeItem) {
    if (const int* stock = shop::ConsumableStock(codeItem))
        return Modules::GetText("shopTotal") + " " + std::to_string(*stock);
    return Modules::GetText("shopUseRight");
}

void BuyItemController::LoadDataNow() {
    if (ui::Text* text = textTotal.Get()) {
        text->fontRole = 'B';
        text->SetText(StockLine(codeItem));
    }
}

}  // namespace qr
