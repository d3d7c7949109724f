/*
 * Fills the shop page from the profile and the language texts, and switches between its two tabs.
 * CallStart goes through ChangeAllLanguage, which also makes the item, upgrade and video entries
 * reload themselves, then writes the counters and starts the best score's effect. ShowTab is the
 * one place that changes panels and tab colours. The buttons and the back key only lead to ShowTab
 * or to another page.
 */
#include "game/economy/page_shop_items.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/button_buy_item.h"
#include "game/economy/buy_item_controller.h"
#include "game/economy/upgrades_controller.h"
#include "game/host/initialize_purchaser_button.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/video_rewards.h"
#include "game/track/effect_up_score.h"

namespace qr {
namespace {

constexpr Color kTabOpen = Color::Hex(0xFF8A1F);
constexpr Color kTabClosed = Color::Hex(0x2B3F6C);

void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

}  // namespace

// The score effect is added to the label on the first opening and reused afterwards. The items tab
// is opened only when neither panel is active, so a shop opened again with the upgrades showing
// stays on them.
void PageShopItems::CallStart() {
    ChangeAllLanguage();
    UpdateCounters();
    if (ui::Text* best = textHighScore.Get()) {
        auto* effect = best->GetComponent<EffectUpScore>();
        if (!effect) effect = best->gameObject()->AddComponent<EffectUpScore>();
        effect->StartEffect(Modules::profile.totalScore);
    }
    if (GameObject* items = panelBuyItem.Get(); items && !items->activeSelf()) {
        if (GameObject* upgradesPanel = panelUpgrades.Get(); !upgradesPanel || !upgradesPanel->activeSelf())
            ShowTab(true);
    }
}

void PageShopItems::UpdateCounters() {
    UpdateCoins();
    UpdateKeys();
}

void PageShopItems::UpdateCoins() {
    if (ui::Text* coin = textCoin.Get()) coin->SetText(std::to_string(Modules::profile.totalCoin));
}

void PageShopItems::UpdateKeys() {
    if (ui::Text* key = textKey.Get()) key->SetText(std::to_string(Modules::profile.totalKey));
}

// A caption whose key reads "Best" and whose suffix key reads "Score" becomes "Best Score".
// Captions with no label are skipped.
void PageShopItems::ChangeAllLanguage() {
    for (const Caption& caption : captions) {
        ui::Text* text = caption.text.Get();
        if (!text) continue;
        text->fontRole = caption.fontRole;
        std::string value = Modules::GetText(caption.key);
        if (!caption.suffixKey.empty()) value += " " + Modules::GetText(caption.suffixKey);
        text->SetText(std::move(value));
    }
    for (const Ref<BuyItemController>& entry : listSingleItems)
        if (BuyItemController* e = entry.Get()) e->LoadDataNow();
    for (const Ref<ButtonBuyItem>& button : buyButtons)
        if (ButtonBuyItem* b = button.Get()) b->ShowPrice();
    // An upgrade entry writes only its price and bar, no translated words, but CallStart relies on
    // this loop to bring them up to date with the profile.
    for (const Ref<UpgradesController>& entry : upgrades)
        if (UpgradesController* e = entry.Get()) e->LoadDataNow();
    for (const Ref<InitializePurchaserButton>& shelf : videoShelves)
        if (InitializePurchaserButton* s = shelf.Get()) s->UpdateLanguage();
}

// Sets both panels and both colours from the one flag, so the two tabs cannot both be open.
void PageShopItems::ShowTab(bool items) {
    Show(panelBuyItem, items);
    Show(panelUpgrades, !items);
    if (ui::Image* tab = tabBuyItem.Get()) tab->color = items ? kTabOpen : kTabClosed;
    if (ui::Image* tab = tabUpgrades.Get()) tab->color = items ? kTabClosed : kTabOpen;
}

void PageShopItems::ButtonBuyItemClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    ShowTab(true);
}

void PageShopItems::ButtonUpgradesClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    ShowTab(false);
}

// Differs from ButtonGoHomeClick only in the flag passed on.
void PageShopItems::ButtonPlayClick() {
    ReturnToMainScreen(Modules::scene.containShopItem, true);
}

void PageShopItems::ButtonGoHomeClick() {
    ReturnToMainScreen(Modules::scene.containShopItem, false);
}

void PageShopItems::ButtonRankClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    OpenPage(Modules::scene.containAchievement, Modules::scene.containShopItem);
}

// The back key does the same as the home button.
void PageShopItems::Update() {
    if (!world().System<PointerInput>().GetBackKeyDown()) return;
    // The video card takes the key while a video runs.
    if (Modules::Service<IVideoRewards>().VideoPending()) return;
    ButtonGoHomeClick();
}

}  // namespace qr
