// The mission and challenge records as the score server sends them and the saved state keeps them, and
// the checks every record passes before the game uses its numbers as indexes: one bad record from a
// server (or a saved file) must read as "no record", never as a crash at every launch.
//
//   mission:   any;any;ITEM;COUNT;KIND;AMOUNT        (exactly 6 fields joined by ";")
//   challenge: WORD;KIND;MIN,MAX;any;any             (exactly 5 fields joined by ";")
//
// Numbers are decimal digits only (no sign, no spaces). ITEM indexes the mission items, KIND the five
// reward kinds; COUNT is at least 1; AMOUNT and MIN..MAX lie between 1 and the kind's ceiling, MIN <= MAX;
// WORD is one or more letters that each have a token on the track.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qr {

// The catalogue the scene's lists are built from: mission item kinds 0..7 and the letters A..Z (the
// score server's rotation uses exactly these). Saved records are checked against it at start-up, before
// the scene has handed its lists over.
inline constexpr int kMissionItemKinds = 8;
inline constexpr std::string_view kChallengeLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Reward kinds: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
inline constexpr int kRewardKinds = 5;
// The most a record may pay of a kind: coins are counted in hundreds, the rest in ones.
inline constexpr int kRewardCeiling[kRewardKinds] = {100'000, 1'000, 1'000, 1'000, 1'000};
// Tokens a mission may ask for in one run.
inline constexpr int kMissionCountMax = 1'000;
// Letters a challenge word may have.
inline constexpr std::size_t kChallengeWordMax = 32;

// What a record is checked against: the item kinds there are and the letters that have tokens.
struct RecordRules {
    int missionItemKinds = kMissionItemKinds;
    std::string_view letters = kChallengeLetters;
};

struct MissionRecord {
    int itemIndex = 0;   // which token to collect
    int count = 1;       // how many in one run
    int rewardKind = 0;  // 0..4
    int amount = 1;      // reward amount
};

struct ChallengeRecord {
    std::string word;  // the letters to collect, in order
    int rewardKind = 0;
    int minAmount = 1;  // the reward is drawn from [minAmount, maxAmount)
    int maxAmount = 1;
};

// The record's values, or nullopt when it breaks any rule above.
std::optional<MissionRecord> ParseMissionRecord(std::string_view text, const RecordRules& rules = {});
std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view text, const RecordRules& rules = {});

// Digits only, 1 to 9 of them, within [low, high]; false for anything else.
bool ParseRecordNumber(std::string_view text, int low, int high, int& value);

}  // namespace qr
