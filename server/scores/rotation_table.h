// The daily mission and challenge rotation: what the server offers, one entry a day, the same for every
// player. The game draws mission item kinds from its own list (`kMissionItemKinds` entries) and challenge
// letters from "A" to "Z"; the tables use every item kind, every letter and every reward kind, which a test
// checks.
#pragma once

#include <span>
#include <string_view>

namespace qr::server {

// Mission token kinds the game knows (the record's item index runs 0 .. kMissionItemKinds - 1).
inline constexpr int kMissionItemKinds = 8;
// Reward kinds: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
inline constexpr int kRewardKinds = 5;

struct MissionEntry {
    int item;          // token kind to collect
    int count;         // tokens in one run
    int rewardKind;    // 0..4
    int rewardAmount;  // coins are paid rounded to hundreds by the game
};

struct ChallengeEntry {
    std::string_view word;  // upper-case letters, picked up in order
    int rewardKind;
    // The game draws the amount from [minAmount, maxAmount) (minAmount when they are equal).
    int minAmount;
    int maxAmount;
};

std::span<const MissionEntry> MissionRotation();
std::span<const ChallengeEntry> ChallengeRotation();

}  // namespace qr::server
