/*
 * Sells upgrade levels for coins. ButtonClick finds the item's level, checks balance and level
 * limit, then raises the level and takes the price in one transaction before refreshing the coin
 * counter and the entry. The note and the progress bar take turns: ShowError hides the bar to show
 * a message, and ReturnValueTotal swaps them back a second later.
 */
#include "game/economy/button_upgrades_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/economy/shop_catalogue.h"
#include "game/economy/upgrades_controller.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"

namespace qr {

void ButtonUpgradesItem::Start() {
    // ButtonClick calls this every time; without the guard, a click during an error would store
    // the error colour as the original.
    if (colorTaken_) return;
    if (ui::Text* note = textNote.Get()) {
        originColorNote = note->color;
        colorTaken_ = true;
    }
}

void ButtonUpgradesItem::ShowError(const char* key) {
    if (GameObject* bar = progressBox.Get()) bar->SetActive(false);
    if (ui::Text* note = textNote.Get()) {
        note->gameObject()->SetActive(true);
        note->SetText(Modules::GetText(key));
        note->color = colorError;
    }
    // A repeated error gets its full second, not the remainder of the previous one's.
    CancelInvoke(&ButtonUpgradesItem::ReturnValueTotal);
    Invoke(&ButtonUpgradesItem::ReturnValueTotal, 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    if (GameObject* bar = progressBox.Get()) bar->SetActive(true);
    if (ui::Text* note = textNote.Get()) {
        note->SetText("");
        note->color = originColorNote;
        note->gameObject()->SetActive(false);
    }
}

void ButtonUpgradesItem::ButtonClick() {
    Start();
    if (ui::Text* note = textNote.Get()) note->fontRole = 'B';
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    int* level = shop::UpgradeLevel(codeItem);
    if (!level) return;
    PlayerProfile& profile = Modules::profile;
    const UpgradesController* controller = entry.Get();
    // Without a linked entry, the price comes from the current level alone.
    const int price = controller ? controller->Price() : shop::UpgradePrice(*level);
    if (profile.totalCoin < price) {
        ShowError("shopNotEnough");
        return;
    }
    // With a limit of 6, level 5 can still be raised to 6, and level 6 is refused.
    if (*level >= Modules::tuning.maxLevelItem) {
        ShowError("shopMaxLevel");
        return;
    }
    {
        SaveLoadData::Transaction together;
        *level += 1;
        profile.totalCoin -= price;
        Modules::Save(profile.totalCoin);
        shop::SaveUpgradeLevel(codeItem);
    }
    if (ui::Text* coin = textCoin.Get()) coin->SetText(std::to_string(profile.totalCoin));
    if (UpgradesController* shown = entry.Get()) shown->LoadDataNow();
}

}  // namespace qr
