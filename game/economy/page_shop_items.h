// PageShopItems: the shop page, in two tabs: the consumables (hoverboards, the chest box, head starts,
// score boosters) with the video packs, and the six upgrades. It shows the keys, coins and best score,
// refreshes every caption and stock line in the current language when it opens, and leads to a run, the
// menu or the results page. Purchases are made by the entries' own buttons and saved at once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/state/pages.h"

namespace qr {

class GameObject;
class BuyItemController;
class ButtonBuyItem;
class UpgradesController;
class InitializePurchaserButton;
namespace ui {
class Image;
class Text;
}  // namespace ui

class PageShopItems : public IPage {
  public:
    // A caption set from the texts: key, then " " and the suffix key when there is one, in a font role.
    struct Caption {
        Ref<ui::Text> text;
        std::string key;
        std::string suffixKey;
        char fontRole = 'A';
    };

    Ref<ui::Text> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyItem, panelUpgrades;
    Ref<ui::Image> tabBuyItem, tabUpgrades;  // the tab buttons' pictures: the open tab is lit
    std::vector<Caption> captions;
    std::vector<Ref<BuyItemController>> listSingleItems;
    std::vector<Ref<ButtonBuyItem>> buyButtons;
    std::vector<Ref<UpgradesController>> upgrades;
    std::vector<Ref<InitializePurchaserButton>> videoShelves;

    void CallStart() override;
    void UpdateCounters() override;
    void UpdateCoins();
    void UpdateKeys();
    void ChangeAllLanguage();
    void UpdateLanguages() override { ChangeAllLanguage(); }

    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

    void Update() override;

  private:
    void ShowTab(bool items);
};

}  // namespace qr
