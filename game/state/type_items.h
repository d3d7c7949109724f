// The kind of a pickup or item. In field names and saved keys the hoverboard is "skis", the sneakers
// "power", the jetpack "rocket", the trampoline "jumper", the hoverbike "cable" and the multiplier "xpoint".
#pragma once

#include <cstdint>

namespace qr {

enum class TypeItems : std::int32_t {
    coin = 0,
    key = 1,
    sneaker = 2,
    magnet = 3,
    jetpack = 4,
    trampoline = 5,
    xpoint = 6,
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,
    balloon = 12,
    missions = 13,
    challenge = 14,
    nextGate = 15,
    roadBonus = 16,
    boxBonus = 17,
    startTunner = 18,
    endTunner = 19,
};

}  // namespace qr
