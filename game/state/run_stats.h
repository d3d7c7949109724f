// RunStats: what happened in the current run, counted where it happens (the hero's stumble, crash and
// pickup code, the revival) and read by the autoplay summaries and the game-frame benchmark. Nothing in
// the game reads these back, so a missing call changes a count, never the play.
//
// Call points: ColliderObjectSlowSpeed → Stumble(); ColliderWithBarrier → Crash(typeDie) (after its early
// returns, where the state becomes over); a pickup taken by the hero → PickUp(typeItem) (every kind but
// coin; coins are Modules::run.coinPlayer); RunEnd::HandleReborn on success → Revival(); a coin row shown
// on the track → CoinsLaid, a coin the hero or the magnet takes → CoinTaken (game/track/coin_ledger.h finds
// their segment); the hero leaving the world → FellOutOfWorld(); the balloon ride and the bonus road →
// EnterScene(index) at every scene swap (the scene left first, the first time) and BonusPrize(kind, amount)
// when the prize box pays.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "game/state/type_falling.h"
#include "game/state/type_items.h"

namespace qr {

struct RunStatsCounters {
    static constexpr std::size_t kCrashKinds = 4;  // TypeFalling front, back, backScene, policeCatch
    static constexpr std::size_t kItemKinds = 20;  // TypeItems coin .. endTunner
    static constexpr std::size_t kSegments = 64;   // segment codes told apart in the coin counts
    static constexpr std::size_t kCodeLength = 8;

    // Coins shown on the track (a row as it is revealed) and coins taken, by the code of their segment.
    struct SegmentCoins {
        std::array<char, kCodeLength> code{};  // zero-padded
        int laid = 0, taken = 0;
    };
    std::array<SegmentCoins, kSegments> segmentCoins{};
    std::size_t segmentCount = 0;
    int otherCoinsLaid = 0, otherCoinsTaken = 0;  // segments past the table's room, or none
    // Coins laid for flights (the flying coins and rows laid high) and taken by the flying hero.
    int flightCoinsLaid = 0, flightCoinsTaken = 0;
    int fallsOutOfWorld = 0;  // runs ended by leaving the world (off the side or below it)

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
    static void CoinsLaid(std::string_view segment, bool flight, int count) {
        if (flight) {
            counters.flightCoinsLaid += count;
        } else if (auto* entry = Segment(segment)) {
            entry->laid += count;
        } else {
            counters.otherCoinsLaid += count;
        }
        ++counters.reports;
    }
    static void CoinTaken(std::string_view segment, bool flight) {
        if (flight) {
            ++counters.flightCoinsTaken;
        } else if (auto* entry = Segment(segment)) {
            ++entry->taken;
        } else {
            ++counters.otherCoinsTaken;
        }
        ++counters.reports;
    }
    static void FellOutOfWorld() {
        ++counters.fallsOutOfWorld;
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

    // The code as kept in the table (cut to its room).
    static std::string_view CodeOf(const RunStatsCounters::SegmentCoins& entry) {
        std::size_t n = 0;
        while (n < entry.code.size() && entry.code[n] != 0)
            ++n;
        return {entry.code.data(), n};
    }

  private:
    // The table's entry for a segment code, made on first use; null when the table is full or the code empty.
    static RunStatsCounters::SegmentCoins* Segment(std::string_view code) {
        if (code.empty()) return nullptr;
        code = code.substr(0, RunStatsCounters::kCodeLength);
        for (std::size_t i = 0; i < counters.segmentCount; ++i)
            if (CodeOf(counters.segmentCoins[i]) == code) return &counters.segmentCoins[i];
        if (counters.segmentCount >= RunStatsCounters::kSegments) return nullptr;
        auto& entry = counters.segmentCoins[counters.segmentCount++];
        std::copy(code.begin(), code.end(), entry.code.begin());
        return &entry;
    }
};

}  // namespace qr
