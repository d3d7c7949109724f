/*
 * Maps item codes to prices, limits and fields of the player's profile. The stock and level
 * functions return pointers into Modules::profile, so a write through them takes effect at once
 * but is kept only after the matching Save call. Unknown codes give 0 or null, which callers must
 * check.
 */
#include "game/economy/shop_catalogue.h"

#include <algorithm>
#include <cmath>

#include "game/state/modules.h"

namespace qr::shop {

// A result of 0 means not for sale, not free.
int ConsumablePrice(int codeItem) {
    switch (codeItem) {
        case kHoverboard:
            return 1000;
        case kChestBox:
            return 3000;
        case kHeadStart:
            return 2000;
        case kScoreBooster:
            return 2500;
        default:
            return 0;
    }
}

int* ConsumableStock(int codeItem) {
    PlayerProfile& p = Modules::profile;
    switch (codeItem) {
        case kHoverboard:
            return &p.totalSkis;
        case kHeadStart:
            return &p.totalHeadStart;
        case kScoreBooster:
            return &p.totalScoreBooster;
        default:
            return nullptr;
    }
}

// The chest box also gets 0, so test for 0 before comparing a stock with the limit.
int ConsumableLimit(int codeItem) {
    const Tuning& t = Modules::tuning;
    switch (codeItem) {
        case kHoverboard:
            return t.maxHoverboard;
        case kHeadStart:
            return t.maxHeadstart;
        case kScoreBooster:
            return t.maxScorebooster;
        default:
            return 0;
    }
}

void SaveConsumableStock(int codeItem) {
    if (const int* stock = ConsumableStock(codeItem)) Modules::Save(*stock);
}

// Level 0 costs 500, level 3 costs 4000 and level 9 reaches 256000, the default cap. The cap is
// applied in double, before the cast to int. The top level still gets a price, so callers must
// check the level themselves.
int UpgradePrice(int level, float maxCost) {
    const int held = std::clamp(level, 0, Modules::tuning.maxLevelItem);
    const double price = 250.0 * std::ldexp(1.0, held + 1);
    return static_cast<int>(std::min<double>(maxCost, price));
}

int* UpgradeLevel(int codeItem) {
    PlayerProfile& p = Modules::profile;
    switch (codeItem) {
        case 0:
            return &p.levelUpgradeRocket;
        case 1:
            return &p.levelUpgradePower;
        case 2:
            return &p.levelUpgradeMagnet;
        case 3:
            return &p.levelUpgradeXPoint;
        case 4:
            return &p.levelUpgradeCable;
        case 5:
            return &p.levelUpgradeSkis;
        default:
            return nullptr;
    }
}

void SaveUpgradeLevel(int codeItem) {
    if (const int* level = UpgradeLevel(codeItem)) Modules::Save(*level);
}

// The order must match the cases of UpgradeLevel, and the bound 6 the length of the array.
const char* UpgradeTitleKey(int codeItem) {
    static const char* const kKeys[] = {"shopJetpack",      "shopSneaker",   "shopCoinMagnet",
                                        "shop2xMultiplier", "shopHoverbike", "shopHoverboard"};
    return codeItem >= 0 && codeItem < 6 ? kKeys[codeItem] : nullptr;
}

}  // namespace qr::shop
