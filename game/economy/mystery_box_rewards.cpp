/*
 * Turns a mystery box draw into a payment: a number picks the kind, a range gives the amount, and
 * PayBoxReward adds it to the shared profile and saves the changed total. The reward it returns
 * feeds BoxRewardTitle, which reads the shown amount, not the paid one.
 */
#include "game/economy/mystery_box_rewards.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/random.h"
#include "game/state/modules.h"

namespace qr {
namespace {

// The sum is formed in 64 bits so it cannot overflow, and a negative amount counts as 0. With a
// limit of 10, a stock of 8 plus 5 gives 10, while a stock of 12 stays at 12.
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
    // The ends may come in either order.
    const float low = std::min(range.x, range.y), high = std::max(range.x, range.y);
    return Mathf::RoundToInt(static_cast<double>(random.Range(low, high)));
}

BoxReward PayBoxReward(BoxRewardKind kind, int amount) {
    PlayerProfile& p = Modules::profile;
    const Tuning& t = Modules::tuning;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    BoxReward reward{kind, amount, amount, amount};
    // Adds to a stock held at its cap, saves it, and records what was really paid.
    auto pay = [&reward](int& stock, int add, int cap) {
        const int before = stock;
        stock = AddHeld(stock, add, cap);
        reward.paid = stock - before;
        Modules::Save(stock);
    };
    switch (kind) {
        case BoxRewardKind::coins:
            // Halves round to even: 250 gives 2.5, then 2, so 200 coins, while 350 gives 400.
            // Anything below 100 pays 100.
            reward.shown = Mathf::RoundToInt(static_cast<double>(std::max(amount, 100)) / 100.0) * 100;
            pay(p.totalCoin, reward.shown, kIntMax);
            break;
        case BoxRewardKind::keys:
            pay(p.totalKey, amount, kIntMax);
            break;
        case BoxRewardKind::hoverboards:
            pay(p.totalSkis, amount, t.maxHoverboard);
            break;
        case BoxRewardKind::headStarts:
            pay(p.totalHeadStart, amount, t.maxHeadstart);
            break;
        case BoxRewardKind::scoreBoosters:
            pay(p.totalScoreBooster, amount, t.maxScorebooster);
            break;
    }
    return reward;
}

std::string BoxRewardTitle(const BoxReward& reward, int indexInfo) {
    // Coins and keys read as a plain number; the other kinds get an "x" after it.
    const bool counted = reward.kind != BoxRewardKind::coins && reward.kind != BoxRewardKind::keys;
    return std::to_string(reward.shown) + (counted ? "x" : "") + " " +
           Modules::GetText("otherNameItemBonus[" + std::to_string(indexInfo) + "]");
}

}  // namespace qr
