// The power-up props a runner carries: "ItemShoeLeft"/"ItemShoeRight" (sneakers over the feet),
// "ItemMagnet" (held in the right hand), "ItemRocket" (the jetpack on the back) and "ItemCable" (the
// hoverbike under the rider). Each template carries its ItemAddHero record for the runners' body type.
#pragma once

#include "engine/core/math.h"

namespace qr {
class GameObject;
class World;
}  // namespace qr

namespace qr::characters {

// The body type of every runner (HeroController::codeBody): all share one rig.
inline constexpr const char* kBodyRunner = "N01";

// Adds an ItemAddHero on `root` (or reuses it) with a record for the runners' body type.
void AddRunnerRecord(GameObject& root, const char* bone, Vec3 localPoint, Vec3 localAngle = Vec3::Zero(),
                     Vec3 localScale = Vec3::One());
// Registers the prop templates above and points the prop calls at Modules::SetModelUseItem.
void RegisterPropTemplates(World& world);

}  // namespace qr::characters
