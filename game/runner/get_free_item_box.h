// The menu boxes that give a free hoverboard (CooldownSkis) or free keys (CooldownKey) for a rewarded video
// once a cooldown since the last one has passed. The moment of the last reward is saved, so the cooldown
// runs while the game is closed; a clock set back starts the cooldown again and leaves the stock alone.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

class CooldownBox : public Component, public ILanguageCaptions {
  public:
    int secondsCooldown = 15;
    Ref<ui::Image> runProgress;  // fills as the cooldown passes
    Ref<ui::Text> textNumMenu;   // the stock on the menu
    Ref<GameObject> messageBox;  // the box itself (its animator opens and closes it)
    bool allowClick = false;     // the cooldown has passed: the video may be claimed
    Ref<ui::Text> textTitle, textInfo, textStatus;

    // Opens the box: texts in the current language, then the progress at once and every second.
    void ShowMessageBox();
    // The title, the line and the status in the current language.
    void UpdateLanguages() override;
    void UpdateTime();
    void ButtonCloseClick();
    // The back key closes the box when it is the topmost dialog.
    void Update() override;
    // Asks for the video (IVideoRewards); ignored before the cooldown has passed.
    void ButtonViewAdsClick();
    // The video's answer: a view watched to the end pays the reward and starts a new cooldown.
    void CallReward(bool rewarded);

  protected:
    // What differs between the two boxes.
    virtual const char* SaveKey() const = 0;     // saved moment of the last claim: "GetSkis" / "GetKey"
    virtual const char* RewardName() const = 0;  // Modules::run.itemBonusViewAds: "Skis" / "Key"
    virtual const char* TitleKey() const = 0;
    virtual const char* InfoKey() const = 0;
    virtual int& Stock() const = 0;
    virtual void SaveStock() const = 0;
};

class CooldownSkis : public CooldownBox {
  protected:
    const char* SaveKey() const override { return "GetSkis"; }
    const char* RewardName() const override { return "Skis"; }
    const char* TitleKey() const override { return "menuGetHoverboard"; }
    const char* InfoKey() const override { return "menuNoteHoverboard"; }
    int& Stock() const override;
    void SaveStock() const override;
};

class CooldownKey : public CooldownBox {
  protected:
    const char* SaveKey() const override { return "GetKey"; }
    const char* RewardName() const override { return "Key"; }
    const char* TitleKey() const override { return "menuGetKeys"; }
    const char* InfoKey() const override { return "menuNoteKeys"; }
    int& Stock() const override;
    void SaveStock() const override;
};

// Modules.RewardKeysSkis: pays a completed video by Modules::run.itemBonusViewAds ("Skis": boards drawn from
// numberSkisBonus, capped at maxHoverboard; "Key": keys drawn from numberKeyBonus) and saves the stock.
void PayVideoReward();

}  // namespace qr
