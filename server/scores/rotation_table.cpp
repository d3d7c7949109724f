#include "server/scores/rotation_table.h"

#include <array>

namespace qr::server {

namespace {

// 32 missions: every item kind four times, each reward kind several times, counts rising through the
// month so no two neighbouring days ask the same thing.
constexpr std::array<MissionEntry, 32> kMissions{{
    {0, 10, 0, 500},  {1, 5, 1, 2},     {2, 8, 2, 1},     {3, 6, 3, 1},   {4, 12, 4, 1},    {5, 4, 0, 800},
    {6, 7, 1, 3},     {7, 9, 2, 2},     {0, 15, 3, 2},    {1, 8, 4, 2},   {2, 12, 0, 1000}, {3, 10, 1, 4},
    {4, 6, 2, 1},     {5, 8, 3, 1},     {6, 11, 4, 1},    {7, 5, 0, 600}, {0, 20, 1, 5},    {1, 12, 2, 2},
    {2, 16, 3, 2},    {3, 14, 4, 2},    {4, 18, 0, 1500}, {5, 10, 1, 3},  {6, 15, 2, 3},    {7, 12, 3, 2},
    {0, 25, 4, 3},    {1, 16, 0, 1200}, {2, 20, 1, 6},    {3, 18, 2, 3},  {4, 24, 3, 3},    {5, 14, 4, 2},
    {6, 20, 0, 2000}, {7, 18, 1, 8},
}};

// 31 challenges: between them every letter A to Z appears, with each reward kind on several days.
constexpr std::array<ChallengeEntry, 31> kChallenges{{
    {"RUN", 0, 300, 600},  {"JUMP", 1, 1, 3},      {"QUILL", 2, 1, 2},       {"ZOOM", 3, 1, 2},
    {"BOX", 4, 1, 2},      {"KEYS", 0, 400, 800},  {"WAVE", 1, 2, 4},        {"FLY", 2, 1, 3},
    {"TRACK", 3, 1, 3},    {"COINS", 4, 1, 3},     {"DASH", 0, 500, 900},    {"VAN", 1, 1, 3},
    {"QUICK", 2, 2, 3},    {"JAZZ", 3, 1, 2},      {"TRAIN", 4, 2, 3},       {"EXPRESS", 0, 800, 1200},
    {"GLIDE", 1, 2, 5},    {"HOVER", 2, 1, 3},     {"MAGNET", 3, 2, 3},      {"SNEAK", 4, 1, 3},
    {"ROOF", 0, 300, 700}, {"LANE", 1, 1, 4},      {"POLICE", 2, 2, 4},      {"BONUS", 3, 1, 3},
    {"SKY", 4, 2, 4},      {"CITY", 0, 600, 1000}, {"HARBOUR", 1, 3, 6},     {"SKYWAY", 2, 2, 4},
    {"WIZ", 3, 2, 4},      {"JETPACK", 4, 2, 4},   {"QUEST", 0, 1000, 1500},
}};

}  // namespace

std::span<const MissionEntry> MissionRotation() {
    return kMissions;
}
std::span<const ChallengeEntry> ChallengeRotation() {
    return kChallenges;
}

}  // namespace qr::server
