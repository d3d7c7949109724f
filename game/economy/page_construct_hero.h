// PageConstructHero: the characters page, with a tab of characters and a tab of boards. Each tab lists its
// items with small models (one entry made per physics step), shows the chosen one large on a 3D stage that
// the page's own camera draws into the page, with its description and price, and buys or selects it.
//
// Buying spends the coins, unlocks the item and makes it the one in use, all saved in one commit (the
// choice made by buying survives a restart); selecting an owned item saves the choice. A price the player
// cannot pay shows "NOT ENOUGH" in red for a second, during which the buy button is ignored. Prices come
// from the catalogue, never from the label.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/pages.h"

namespace qr {

class GameObject;
struct CatalogueEntry;
namespace ui {
class Image;
class Text;
}  // namespace ui

class PageConstructHero : public IPage {
  public:
    Ref<ui::Text> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyHero, panelBuySkis;
    Ref<ui::Text> textValueHero, textValueSkis;    // price, "SELECTED" or "UNLOCKED"
    Ref<GameObject> iconPriceHero, iconPriceSkis;  // the coin beside a price (hidden beside the words)
    Ref<ui::Text> textNoteHero, textNoteSkis;      // descriptions
    Ref<GameObject> contentHero, contentSkis;      // list containers
    std::string itemTempHero, itemTempSkis;        // entry templates (carry a ChangeImageClick)
    Ref<ui::Image> tabHero, tabSkis;               // the tab buttons' pictures: the open tab is lit
    // The 3D stage (under Modules::scene.containHeroConstruct) and the places on it, in its space.
    Ref<GameObject> stage;
    Vec3 pointShowHero, pointShowSkis, pointShowThumHero, pointShowThumSkis;
    Vec3 stepThumHero{1, 0, 0}, stepThumSkis{1, 0, 0};  // from one thumbnail to the next
    Vec3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1}, scaleShowThumHero{1, 1, 1},
        scaleShowThumSkis{1, 1, 1};
    Color colorError = Color(1, 0, 0, 1);
    Ref<ui::Image> iconHeroSale, iconSkisSale;
    Ref<ui::Text> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;

    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;
    Ref<GameObject> preview;  // the large model

    void CallStart() override;
    void UpdateCounters() override;
    void ChangeAllLanguage();
    void UpdateLanguages() override { ChangeAllLanguage(); }
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    // The ends of the error displays (delayed calls).
    void ResetValueOriginHero();
    void ResetValueOriginSkis();

    void FixedUpdate() override;
    void Update() override;

  private:
    void LoadListHero();
    void LoadListSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void MakeEntry(bool heroes);
    void ResetButtonList(bool heroes, const std::string& code);
    void ClearList(const Ref<GameObject>& content);
    void ShowPrice(bool heroes, const CatalogueEntry& entry);
    // The buy button's label; `price` shows the coin beside it.
    void SetValueLabel(bool heroes, const std::string& text, bool price);
    void ShowMessageError(bool heroes);
    void TakeLabelLooks();

    Color originColorHero_ = Color::White(), originColorSkis_ = Color::White();
    std::string originTextHero_ = "10000", originTextSkis_ = "10000";
    bool originPriceHero_ = true, originPriceSkis_ = true;  // the label to restore is a price
    bool looksTaken_ = false;
};

}  // namespace qr
