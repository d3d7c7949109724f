// The game's pictures, painted in code with the engine's sprite shapes: panel shapes that stretch
// (nine-slice), rings and glows for fills, and every icon of the menus, the HUD and the dialogs.
#pragma once

#include <string>
#include <vector>

namespace qr::ui {
class SpriteAtlas;
}

namespace qr::art {

// Registers every picture of the game on `atlas` (the canvas's, once per world).
void RegisterGameSprites(ui::SpriteAtlas& atlas);

// The icons of the power-up timer panels, by the index the hero uses (0 hoverboard, 1 sneakers, 2 magnet,
// 3 jetpack, 4 multiplier, 5 hoverbike), and of the reward panel by reward kind (coins, keys, hoverboards,
// head starts, score boosters).
inline const std::vector<std::string> kTimerPanelIcons{"IconHoverboard", "IconSneaker",    "IconMagnet",
                                                       "IconJetpack",    "IconMultiplier", "IconHoverbike"};
inline const std::vector<std::string> kRewardIcons{"IconCoin", "IconKey", "IconHoverboard", "IconHeadStart",
                                                   "IconScoreBooster"};

}  // namespace qr::art
