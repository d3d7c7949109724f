// RunStats: what happened in the current run, counted where it happens (the hero's stumble, crash and
// pickup code, the revival) and read by the autoplay summaries and the game-frame benchmark. Nothing in
// the game reads these back, so a missing call changes a count, never the play.
//
// Call points: ColliderObjectSlowSpeed → Stumble(); ColliderWithBarrier → Crash(typeDie) (after its early
// returns, where the state becomes over); a pickup taken by the hero → PickUp(typeItem) (every kind but
// coin; coins are Modules::run.coinPlayer); RunEnd::HandleReborn on success → Revival(); the balloon ride
// and the bonus road → EnterScene(index) at every scene swap (the scene left first, the first time) and
// BonusPrize(kind, amount) when the prize box pays.
#pragma once

#include <array>
#include <cstddef>

#include "game/state/type_falling.h"
#include "game/state/type_items.h"

namespace qr {

struct RunStatsCounters {
    static constexpr std::size_t kCrashKinds = 4;  // TypeFalling front, back, backScene, policeCatch
    static constexpr std::size_t kItemKinds = 20;  // TypeItems coin .. endTunner

    int stumbles = 0;
    std::array<int, kCrashKinds> crashes{};  // by TypeFalling
    std::array<int, kItemKinds> pickups{};   // by TypeItems
    int revivals = 0;
    // The track scenes entered by the balloon and the bonus road, by index, in order (the first is the
    // scene the first swap left); at most kScenesKept, later ones counted only in sceneSwaps.
    static constexpr std::size_t kScenesKept = 32;
    std::array<int, kScenesKept> scenes{};
    int sceneCount = 0;
    int sceneSwaps = 0;
    // What the prize boxes paid: coins... score boosters by reward kind (0 to 4), in amounts.
    static constexpr std::size_t kRewardKinds = 5;
    std::array<int, kRewardKinds> prizes{};
    int prizeBoxes = 0;
    // Bumped by every call, so a reader can tell whether anything was reported since it last looked.
    int reports = 0;
};

struct RunStats {
    // The counters since the last Clear (the autoplay clears them when a run starts).
    static inline RunStatsCounters counters;

    static void Stumble() {
        ++counters.stumbles;
        ++counters.reports;
    }
    static void Crash(TypeFalling kind) {
        const auto index = static_cast<std::size_t>(kind);
        if (index < RunStatsCounters::kCrashKinds) ++counters.crashes[index];
        ++counters.reports;
    }
    static void PickUp(TypeItems kind) {
        const auto index = static_cast<std::size_t>(kind);
        if (index < RunStatsCounters::kItemKinds) ++counters.pickups[index];
        ++counters.reports;
    }
    static void Revival() {
        ++counters.revivals;
        ++counters.reports;
    }
    static void EnterScene(int index, int leaving) {
        if (counters.sceneCount == 0 && leaving >= 0)
            counters.scenes[static_cast<std::size_t>(counters.sceneCount++)] = leaving;
        if (static_cast<std::size_t>(counters.sceneCount) < RunStatsCounters::kScenesKept)
            counters.scenes[static_cast<std::size_t>(counters.sceneCount++)] = index;
        ++counters.sceneSwaps;
        ++counters.reports;
    }
    static void BonusPrize(int kind, int amount) {
        if (kind >= 0 && static_cast<std::size_t>(kind) < RunStatsCounters::kRewardKinds)
            counters.prizes[static_cast<std::size_t>(kind)] += amount;
        ++counters.prizeBoxes;
        ++counters.reports;
    }
    static void Clear() { counters = RunStatsCounters{}; }
};

}  // namespace qr
