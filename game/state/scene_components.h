// Components that the shared record and several subsystems reach on the scene's objects, declared here
// so that the subsystem that provides one and the ones that use it need not know each other: catalogue
// data on board and consumable-button templates, the floating items' reset, and the transitions of
// objects that have no animator yet.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace qr {

class GameObject;

// Catalogue data of a hoverboard model template; the hoverboard controller derives from it.
class SkisControllerBase : public Component {
  public:
    std::string idSkis = "001";
    float costSkis = 10000;  // price in coins on the boards page
    int noteSkis = 0;        // row of its description in heroInfoHoverboard
    std::string iconSale;    // sprite of a badge over the price (a sale); empty: none
};

// The in-run consumable button (head start or score booster); the shop's button component derives from it.
class ButtonItemBuyBase : public Component {
  public:
    std::string codeItem;  // "headStart" or "scoreBooster"
};

// The floating items above the track (on Modules::scene.poolOthers): put back at the start of a run.
class IFloatingItems : public Component {
  public:
    virtual void ResetAllItems() = 0;
};

// A popup shown for a while (the points one, Modules::ShowPanelEffectAddPoint): it hides itself when its
// time is up and stays under its parent for the next popup to take again.
class HideAfterSeconds : public Component {
  public:
    float secondsLeft = 0;
    void Update() override;
};

// A pickup being pulled to the hero by a coin magnet (the runner's magnet-follow component derives from
// it); the track leaves such a pickup alone.
class IMagnetPull : public Component {};

// A dialog or panel transition played without an animator: "TriOpen", "TriClose" and the main screen's
// own triggers reach it through FireTrigger.
class ITransitionTarget : public Component {
  public:
    virtual void SetTrigger(std::string_view trigger) = 0;
};

// Fires `trigger` on the object's animator, or on its transition target when it has no animator. An
// object with neither is a wiring fault: logged once per object and trigger.
void FireTrigger(GameObject& object, std::string_view trigger);
// Resets `trigger` on the object's animator (nothing to reset on a transition target).
void ResetTrigger(GameObject& object, std::string_view trigger);

}  // namespace qr
