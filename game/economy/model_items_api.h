// Props attached to a character's bones (the hoverboard under the menu hero, power-up models), as the main
// screen asks for them. InstallModelItemsApi (game/economy/item_add_hero.h) points them at Modules; until
// then nothing is attached.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace qr {

class GameObject;

struct ModelItemsApi {
    // Modules.SetModelUseItem: attaches a copy of the template `itemAdd` to `tran` as the prop `nameItem`;
    // returns the copy, or null.
    static inline GameObject* (*setModelUseItem)(GameObject& tran, std::string_view codeBody,
                                                 std::string_view itemAdd, std::string_view nameItem,
                                                 bool autoScale) = nullptr;
    // Modules.RemoveModelUseItem: removes the prop `nameItem` from `tran`.
    static inline void (*removeModelUseItem)(GameObject& tran, std::string_view nameItem) = nullptr;

    static GameObject* SetModelUseItem(GameObject& tran, std::string_view codeBody, std::string_view itemAdd,
                                       std::string_view nameItem, bool autoScale) {
        return setModelUseItem ? setModelUseItem(tran, codeBody, itemAdd, nameItem, autoScale) : nullptr;
    }
    static void RemoveModelUseItem(GameObject& tran, std::string_view nameItem) {
        if (removeModelUseItem) removeModelUseItem(tran, nameItem);
    }
};

// Catalogue data of a hoverboard model template; the hoverboard controller derives from it.
class SkisControllerBase : public Component {
  public:
    std::string idSkis = "001";
};

// The in-run consumable button (head start or score booster); the shop's button component derives from it.
class ButtonItemBuyBase : public Component {
  public:
    std::string codeItem;  // "headStart" or "scoreBooster"
};

}  // namespace qr
