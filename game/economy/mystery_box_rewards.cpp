#include "game/economy/mystery_box_rewards.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/random.h"
#include "game/state/modules.h"

namespace qr {
namespace {

int AddHeld(int total, int amount, int limit) {
    const std::int64_t sum = std::int64_t{total} + std::max(amount, 0);
    // A stock already above its limit (an older save) is not cut down by a reward.
    const std::int64_t cap = std::max<std::int64_t>(limit, total);
    return static_cast<int>(std::min(sum, cap));
}

}  // namespace

BoxRewardKind BoxRewardKindOf(int r) {
    if (r < 40) return BoxRewardKind::coins;
    if (r < 60) return BoxRewardKind::keys;
    if (r < 75) return BoxRewardKind::hoverboards;
    if (r < 90) return BoxRewardKind::headStarts;
    return BoxRewardKind::scoreBoosters;
}

int DrawBoxAmount(Vec2 range, Random& random) {
    const float low = std::min(range.x, range.y), high = std::max(range.x, range.y);
    return Mathf::RoundToInt(static_cast<double>(random.Range(low, high)));
}

BoxReward PayBoxReward(BoxRewardKind kind, int amount) {
    PlayerProfile& p = Modules::profile;
    const Tuning& t = Modules::tuning;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    BoxReward reward{kind, amount, amount, amount};
    switch (kind) {
        case BoxRewardKind::coins: {
            const int atLeast = std::max(amount, 100);
            reward.shown = Mathf::RoundToInt(static_cast<double>(atLeast) / 100.0) * 100;
            const int before = p.totalCoin;
            p.totalCoin = AddHeld(p.totalCoin, reward.shown, kIntMax);
            reward.paid = p.totalCoin - before;
            Modules::Save(p.totalCoin);
            break;
        }
        case BoxRewardKind::keys: {
            const int before = p.totalKey;
            p.totalKey = AddHeld(p.totalKey, amount, kIntMax);
            reward.paid = p.totalKey - before;
            Modules::Save(p.totalKey);
            break;
        }
        case BoxRewardKind::hoverboards: {
            const int before = p.totalSkis;
            p.totalSkis = AddHeld(p.totalSkis, amount, t.maxHoverboard);
            reward.paid = p.totalSkis - before;
            Modules::Save(p.totalSkis);
            break;
        }
        case BoxRewardKind::headStarts: {
            const int before = p.totalHeadStart;
            p.totalHeadStart = AddHeld(p.totalHeadStart, amount, t.maxHeadstart);
            reward.paid = p.totalHeadStart - before;
            Modules::Save(p.totalHeadStart);
            break;
        }
        case BoxRewardKind::scoreBoosters: {
            const int before = p.totalScoreBooster;
            p.totalScoreBooster = AddHeld(p.totalScoreBooster, amount, t.maxScorebooster);
            reward.paid = p.totalScoreBooster - before;
            Modules::Save(p.totalScoreBooster);
            break;
        }
    }
    return reward;
}

std::string BoxRewardTitle(const BoxReward& reward, int indexInfo) {
    const bool counted = reward.kind != BoxRewardKind::coins && reward.kind != BoxRewardKind::keys;
    return std::to_string(reward.shown) + (counted ? "x" : "") + " " +
           Modules::GetText("otherNameItemBonus[" + std::to_string(indexInfo) + "]");
}

}  // namespace qr
