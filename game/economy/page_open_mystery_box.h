// PageOpenMysteryBox: the page where mystery boxes are opened one by one: after a run (the boxes picked up,
// Modules::run.totalMysteryBox) and for a chest box bought in the shop. A tap bursts the box and, half a
// second later, reveals one reward of five kinds (mystery_box_rewards.h); taps are ignored for a second.
// The tap after a reveal prepares the next box, or leaves for the page named by nextPageOpenBox (the
// results page or the shop). The back key acts as a tap.
//
// A bought chest box is drawn and paid at purchase, with its price (ButtonBuyItem); the page then only
// reveals that reward and leaves the count of run boxes alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/economy/mystery_box_rewards.h"
#include "game/state/pages.h"

namespace qr {

class GameObject;
namespace ui {
class Text;
}

class PageOpenMysteryBox : public IPageOpenMysteryBox {
  public:
    struct RewardTemplate {
        std::string prefab;         // what the reveal shows
        ItemBonusInformation info;  // its name row and amount range
    };

    std::vector<RewardTemplate> listItemBonus;  // by reward kind, five
    Ref<GameObject> containItemBonus;           // the reveal's holder (answers "TriOpen")
    std::string mysteryBox;                     // the box template (answers "TriOpen": it bursts)
    std::string effectExplosion;                // optional burst effect template
    std::string effectAura;                     // glow template (answers "TriOpen")
    Ref<GameObject> boxStage;                   // where the box stands
    Ref<ui::Text> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
    Ref<GameObject> plateItem;  // optional: shown behind the reward's name and line
    float timeCreateItem = 0.5f;
    bool openDone = false;
    bool allowTap = true;
    Ref<GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

    void CallStart() override;
    // The line under the box, and the revealed reward's name and line, in the current language.
    void UpdateLanguages() override;
    void UpdateCounters() override;
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap();

    // Draws a reward by the odds and pays it (saved). The chest box of the shop calls it at purchase.
    BoxReward DrawAndPay();
    // Opens the page on a chest box whose reward was drawn and paid already.
    void OpenBoughtBox(const BoxReward& reward);
    // The reward of the box on show once revealed.
    const std::optional<BoxReward>& lastReward() const { return lastReward_; }

    void Update() override;

  private:
    void DestroyShown();
    // The template the reward is shown with (null past the list) and its name row.
    const RewardTemplate* TemplateOf(const BoxReward& reward) const;
    int IndexInfoOf(const BoxReward& reward) const;
    std::optional<BoxReward> bought_;
    std::optional<BoxReward> lastReward_;
};

}  // namespace qr
