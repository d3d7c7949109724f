/*
 * Sells one consumable per click, for coins. ButtonClick checks the price and the balance, then
 * takes one of two paths: an item with a stock counter gains one, while the chest box is drawn,
 * paid and opened on its page. Refusals go through ShowError, which borrows the note line and
 * schedules ReturnValueTotal to put the stock text and colour back.
 */
#include "game/economy/button_buy_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/economy/buy_item_controller.h"
#include "game/economy/page_open_mystery_box.h"
#include "game/economy/shop_catalogue.h"
#include "game/state/modules.h"
#include "game/state/pages.h"
#include "game/state/save_load_data.h"

namespace qr {

void ButtonBuyItem::Start() {
    // The note's own colour, taken once: a message shown in the error colour must not become the colour
    // the line returns to.
    if (!colorTaken_)
        if (ui::Text* note = textNote.Get()) {
            originColorNote = note->color;
            colorTaken_ = true;
        }
    ShowPrice();
}

void ButtonBuyItem::ShowPrice() {
    if (ui::Text* cost = textCost.Get()) cost->SetText(std::to_string(shop::ConsumablePrice(codeItem)));
}

void ButtonBuyItem::ShowError(const char* key) {
    if (ui::Text* note = textNote.Get()) {
        note->SetText(Modules::GetText(key));
        note->color = colorNotCoin;
    }
    // Restarts the one-second wait. Otherwise an error shown 0.6 s after another would be wiped
    // 0.4 s later by the first one's timer.
    CancelInvoke(&ButtonBuyItem::ReturnValueTotal);
    Invoke(&ButtonBuyItem::ReturnValueTotal, 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
    if (ui::Text* note = textNote.Get()) {
        note->SetText(BuyItemController::StockLine(codeItem));
        note->color = originColorNote;
    }
}

void ButtonBuyItem::ButtonClick() {
    // A click that comes before the note's colour was taken would otherwise restore the default
    // white.
    if (!colorTaken_) Start();
    if (ui::Text* note = textNote.Get()) note->fontRole = 'B';
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    PlayerProfile& profile = Modules::profile;
    const int price = shop::ConsumablePrice(codeItem);
    if (price <= 0) return;  // not for sale
    // A price equal to the balance passes: 500 coins at a price of 500 leave 0.
    if (price > profile.totalCoin) {
        ShowError("shopNotEnough");
        return;
    }
    if (int* stock = shop::ConsumableStock(codeItem)) {
        if (*stock >= shop::ConsumableLimit(codeItem)) {
            ShowError("shopMaxNumber");
            return;
        }
        {
            SaveLoadData::Transaction together;
            *stock += 1;
            profile.totalCoin -= price;
            Modules::Save(profile.totalCoin);
            shop::SaveConsumableStock(codeItem);
        }
        if (ui::Text* coin = textCoin.Get()) coin->SetText(std::to_string(profile.totalCoin));
        // The stock line is redrawn right away, so a return still pending from an earlier error is
        // dropped.
        CancelInvoke(&ButtonBuyItem::ReturnValueTotal);
        ReturnValueTotal();
        return;
    }
    if (codeItem != shop::kChestBox) return;
    // The page is found before any coin is taken, so a missing page costs the player nothing.
    auto* box = dynamic_cast<PageOpenMysteryBox*>(PageIn(Modules::scene.containOpenBox));
    if (!box) return;
    BoxReward reward;
    {
        // The price and the box's reward are one commit: a kill at any moment loses neither.
        SaveLoadData::Transaction together;
        profile.totalCoin -= price;
        Modules::Save(profile.totalCoin);
        reward = box->DrawAndPay();
    }
    if (ui::Text* coin = textCoin.Get()) coin->SetText(std::to_string(profile.totalCoin));
    Modules::run.nextPageOpenBox = "ShopItems";
    box->OpenBoughtBox(reward);
}

}  // namespace qr
