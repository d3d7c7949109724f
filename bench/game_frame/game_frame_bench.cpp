// The whole game's logic per frame (null renderer, null audio) while the bot plays at the top speed:
// mean and 99th percentile as a share of the 16.7 ms frame budget (goal: mean under 2 %), and heap
// allocations per frame of play once warm (goal: 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "apps/quillrun/autoplay_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/render/render_system.h"
#include "game/automation/autoplay_bot.h"
#include "game/platform/device_info_fake.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWarmFrames = 2 * 60 * 60;  // two minutes of game: every segment and effect pool used once

bool InPlay() {
    return Modules::run.statusGame == StatusGame::play || Modules::run.statusGame == StatusGame::bonusEffect;
}

struct Figures {
    double meanMs = 0, p99Ms = 0, maxMs = 0, playMeanMs = 0, playP99Ms = 0;
    double allocsPerPlayFrame = 0;
    std::size_t frames = 0, playFrames = 0;
    int runs = 0, gestures = 0;
    std::uint32_t drawCalls = 0, instances = 0;  // what the null renderer was asked to draw in the last frame
};

void Summarise(std::vector<double>& ms, double& mean, double& p99) {
    if (ms.empty()) return;
    double sum = 0;
    for (double v : ms)
        sum += v;
    mean = sum / static_cast<double>(ms.size());
    const std::size_t at = std::min(ms.size() - 1, ms.size() * 99 / 100);
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(at), ms.end());
    p99 = ms[at];
}

Figures last;

void BM_GameFrame(benchmark::State& state) {
    Modules::RestoreInitialValues();
    SaveLoadData::RestoreInitialKey();
    AudioSystem::SetBackendChoice(AudioBackendChoice::null);
    ScopedFakeDevice device;
    KeyValueStore store;
    (void)store.OpenInMemory();
    SaveLoadData::store = &store;
    {
        World world(1);
        Modules::world = &world;
        AutoplaySession session(world, 1);
        session.Start();  // as a player past the tutorial, so the track carries its obstacles
        auto step = [&] {
            if (InPlay()) Modules::run.speedGame = Modules::tuning.maxSpeedGame;
            session.StepFrame();
        };
        for (int i = 0; i < kWarmFrames; ++i)
            step();

        std::vector<double> all, play;
        all.reserve(static_cast<std::size_t>(state.max_iterations));
        play.reserve(static_cast<std::size_t>(state.max_iterations));
        std::uint64_t playAllocations = 0;
        const int runsBefore = session.runsEnded();
        const AutoplayBot::Counts countsBefore = session.bot().counts();
        for (auto _ : state) {
            const bool playBefore = InPlay();
            const std::uint64_t allocationsBefore = testing::AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            step();
            const auto t1 = std::chrono::steady_clock::now();
            const std::uint64_t allocations = testing::AllocationCount() - allocationsBefore;
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            all.push_back(ms);
            if (playBefore && InPlay()) {
                play.push_back(ms);
                playAllocations += allocations;
            }
        }
        Figures f;
        f.frames = all.size();
        f.playFrames = play.size();
        f.runs = session.runsEnded() - runsBefore;
        const AutoplayBot::Counts& counts = session.bot().counts();
        f.gestures = counts.swipes + counts.taps + counts.presses + counts.backKeys - countsBefore.swipes -
                     countsBefore.taps - countsBefore.presses - countsBefore.backKeys;
        if (!all.empty()) f.maxMs = *std::max_element(all.begin(), all.end());
        Summarise(all, f.meanMs, f.p99Ms);
        Summarise(play, f.playMeanMs, f.playP99Ms);
        f.allocsPerPlayFrame =
            play.empty() ? 0.0 : static_cast<double>(playAllocations) / static_cast<double>(play.size());
        const RenderStats& drawn = world.System<RenderSystem>().stats();
        f.drawCalls = drawn.drawCalls;
        f.instances = drawn.instances;
        last = f;
        state.counters["mean_budget_pct"] = 100 * f.meanMs / kBudgetMs;
        state.counters["p99_budget_pct"] = 100 * f.p99Ms / kBudgetMs;
        state.counters["play_allocs_per_frame"] = f.allocsPerPlayFrame;
        state.counters["runs_ended"] = f.runs;
        Modules::world = nullptr;
    }
    SaveLoadData::store = nullptr;
    Modules::RestoreInitialValues();
}

BENCHMARK(BM_GameFrame)->Iterations(30 * 60 * 10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const qr::Figures& f = qr::last;
    if (f.frames == 0) return 0;
    std::printf(
        "\nGame frame, whole logic (null renderer, null audio), bot playing at the top speed, %zu frames "
        "(%zu in play, %d runs ended, %d gestures):\n"
        "  mean   %.4f ms = %.2f %% of the 16.7 ms budget (goal: under 2 %%)\n"
        "  p99    %.4f ms = %.2f %% of the budget\n"
        "  worst  %.4f ms = %.2f %% of the budget\n"
        "  in play only: mean %.4f ms (%.2f %%), p99 %.4f ms (%.2f %%)\n"
        "  heap allocations per frame of play after warm-up: %.4f (goal: 0)\n"
        "  the null renderer's last frame: %u draw calls, %u mesh instances\n",
        f.frames, f.playFrames, f.runs, f.gestures, f.meanMs, 100 * f.meanMs / qr::kBudgetMs, f.p99Ms,
        100 * f.p99Ms / qr::kBudgetMs, f.maxMs, 100 * f.maxMs / qr::kBudgetMs, f.playMeanMs,
        100 * f.playMeanMs / qr::kBudgetMs, f.playP99Ms, 100 * f.playP99Ms / qr::kBudgetMs,
        f.allocsPerPlayFrame, f.drawCalls, f.instances);
    return 0;
}
