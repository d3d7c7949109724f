// The hero as the main screen and the track reach it: the swipes, the hoverboard double tap, the menu
// clips, the start of a run and the ground under it. The hero controller derives from it; the others find
// it on the hero object (Modules::scene.mainCharacter for the runner of the current run).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class GameObject;

class IHeroController : public Component {
  public:
    // Catalogue and display fields the main screen reads (set on the character template).
    std::string idHero = "001";
    std::string codeBody = "N01";                 // body code under which props are attached
    std::vector<Ref<GameObject>> listObjectHide;  // parts hidden on some pages and in the start intro
    Ref<GameObject> pointShowHero;                // where the hero stands surprised in the start intro
    std::string mySkis;                           // template of this character's hoverboard model
    float costHero = 10000;                       // price in coins on the characters page
    int noteHero = 0;                             // row of its description in heroInfoHero
    std::string iconSale;                         // sprite of a badge over the price (a sale); empty: none
    // Menu clips, by clip name.
    std::string aniIdleMenu = "IdleMenu";
    std::string aniActionMenu = "ActionMenu";
    std::string aniOhNoMenu = "OhNoMenu";

    // The four swipes; `checkMoreMove` true: remember a move that cannot run now.
    virtual void MoveLeft(bool checkMoreMove) = 0;
    virtual void MoveRight(bool checkMoreMove) = 0;
    virtual void MoveUp(bool checkMoreMove) = 0;
    virtual void MoveDown(bool checkMoreMove) = 0;
    // The double tap: ride a hoverboard.
    virtual void UseSkis() = 0;
    // Plays a clip on a display copy; returns its play time in seconds (0 when it cannot play).
    virtual float CallAniMenu(std::string_view clip, float speedAni, bool loopAni) = 0;
    // 0 for the runner; 1 or more for a display copy.
    virtual void SetupShowMenu(int indexValue) = 0;
    // Puts the runner at the start of a run.
    virtual void ReStart() = 0;
    // Height of the ground under the middle lane where the runner is (the saved track position keeps it).
    virtual float GetGroundNear() = 0;
    // Makes the power-ups' props on the runner once, hidden, so a pickup during the run only shows one.
    virtual void MakePowerUpProps() = 0;
};

}  // namespace qr
