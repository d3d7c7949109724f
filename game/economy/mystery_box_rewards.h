// The rewards of a mystery box: five kinds drawn from a whole number r in 0..99 (0-39 coins, 40-59 keys,
// 60-74 hoverboards, 75-89 head starts, 90-99 score boosters), each with an amount drawn from its own range.
// Coins are raised to at least 100 and rounded to a multiple of 100 (and read so); stocks are held at their
// limits, while the reward still reads as drawn.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace qr {

class Random;

enum class BoxRewardKind { coins = 0, keys = 1, hoverboards = 2, headStarts = 3, scoreBoosters = 4 };
inline constexpr int kBoxRewardKinds = 5;

// The reward template's data: the row of its name and description, and the amount range (both ends in).
struct ItemBonusInformation {
    int codeItem = 0;  // not read
    int indexInfo = 0;
    Vec2 valueItem{0, 0};
};

struct BoxReward {
    BoxRewardKind kind = BoxRewardKind::coins;
    int amount = 0;  // as drawn
    int shown = 0;   // as the reveal reads: coins as rounded, the others as drawn (even when capped)
    int paid = 0;    // what reached the totals (a capped stock gains less)
};

// The kind of the draw r (0..99; out-of-range values count as the nearest end).
BoxRewardKind BoxRewardKindOf(int r);
// A whole amount from the range, both ends included, rounded half to even.
int DrawBoxAmount(Vec2 range, Random& random);
// Adds the reward to the totals and saves them; returns it with `paid` filled in.
BoxReward PayBoxReward(BoxRewardKind kind, int amount);
// The name line of a revealed reward: "300 COIN PACKAGE", "2x HEADSTART".
std::string BoxRewardTitle(const BoxReward& reward, int indexInfo);

}  // namespace qr
