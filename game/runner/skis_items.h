// The hoverboard's small components: CheckUseSkis shows the board a character carries on its back while it
// has boards and rides none; PlaySparksSkis plays the board's side sparks (a side hit); SkisController is
// the catalogue data of a hoverboard model.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/scene_components.h"

namespace qr {

class GameObject;

class CheckUseSkis : public Component {
  public:
    Ref<GameObject> boneControllSkis;  // the bone the ridden board is attached to
    Ref<GameObject> meshShowSkis;      // the board carried on the back

    void FixedUpdate() override;
};

class PlaySparksSkis : public Component {
  public:
    Ref<GameObject> parLeft, parRight;  // spark effects

    // Restarts the left (or right) sparks with their children.
    void PlayParticle(bool leftSide);
};

class SkisController : public SkisControllerBase {
  public:
    float costSkis = 10000;
    int noteSkis = 0;
    std::string iconSale;  // sprite name of the shop badge
};

}  // namespace qr
