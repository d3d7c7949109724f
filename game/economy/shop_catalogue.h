// What the shop sells and at which price: the consumables by codeItem (2 hoverboard, 3 chest box, 4 head
// start, 5 score booster) with their stock and limit, and the six upgrades by codeItem (0 jetpack, 1 super
// sneaker, 2 coin magnet, 3 2x multiplier, 4 hoverbike, 5 hoverboard) with their level. Prices come from
// here and are only displayed by the labels; nothing is ever read back from a label's text.
#pragma once

namespace qr {

namespace shop {

inline constexpr int kHoverboard = 2;
inline constexpr int kChestBox = 3;
inline constexpr int kHeadStart = 4;
inline constexpr int kScoreBooster = 5;

// The price of a consumable in coins; 0 for an unknown code (which the shop does not sell).
int ConsumablePrice(int codeItem);
// The stock of a consumable (null for the chest box, which is opened at once, and unknown codes).
int* ConsumableStock(int codeItem);
// Its limit (Modules::tuning), 0 when it has none.
int ConsumableLimit(int codeItem);
// Saves the stock of a consumable.
void SaveConsumableStock(int codeItem);

inline constexpr float kMaxUpgradeCost = 256000;
// The price of the next level from `level`: min(maxCost, 250 × 2^(level + 1)), the level held to 0..10.
int UpgradePrice(int level, float maxCost = kMaxUpgradeCost);
// The level of an upgrade (null for an unknown code).
int* UpgradeLevel(int codeItem);
void SaveUpgradeLevel(int codeItem);
// The text key of an upgrade's title ("shopJetpack" ...), null for an unknown code.
const char* UpgradeTitleKey(int codeItem);

}  // namespace shop
}  // namespace qr
