// The dialogs the menu and the host calls open: the rate dialog, the quit dialog, the house card, the
// rewarded-video card, and the free hoverboard and free keys boxes. (The missions and challenge boxes are
// the scores side's, scenes/mission_boxes.h; the social boxes scenes/social_boxes.h; the settings box is
// scenes/ui_settings.h.)
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/pages_api.h"
#include "game/state/settings_api.h"

namespace qr {

class World;
class GameObject;
namespace ui {
class Text;
}

namespace pages {

GameObject* BuildRateBox(World& world, GameObject* dialogs);
GameObject* BuildQuitBox(World& world, GameObject* dialogs);
GameObject* BuildHouseCard(World& world, GameObject* dialogs);
GameObject* BuildVideoCard(World& world, GameObject* dialogs);
// The free hoverboard (skis true) or free keys box; `menuCount` is the menu's counter of that stock.
GameObject* BuildCooldownBox(World& world, GameObject* dialogs, bool skis, ui::Text* menuCount);

}  // namespace pages
}  // namespace qr
