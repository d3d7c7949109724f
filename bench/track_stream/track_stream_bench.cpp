// Per-frame cost of streaming the track at the top speed with the whole pool built, against the same track
// with only the segments it can show in the pool (goal: ratio ≤ 1.1: hidden segments cost nothing), and
// heap allocations per frame during play, counted at malloc (goal: 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/modules.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/terrain_controller.h"
#include "game/track/track_content.h"
#include "scenes/track/track_templates.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

constexpr std::size_t kShownCodes = 4;

struct Result {
    double seconds = 0;
    std::uint64_t frames = 0, allocations = 0;
    std::size_t objects = 0, segments = 0;
};
Result results[2];  // whole pool, shown segments only

// Both cases stream the same track: the first scene cut to its first four codes, alternatives kept, so
// the same segments are shown. They differ only in the pool: every segment of the game built (and all
// but those hidden), or only the segments that track can show (the codes and their alternatives).
TrackContent SameTrack(const TrackContent& full, bool wholePool) {
    TrackContent content;
    SceneSpec scene = full.scenes[0];
    if (scene.codes.size() > kShownCodes) scene.codes.resize(kShownCodes);
    if (wholePool) {
        // The other scenes stay, so the pool builds every segment of the game; the track streams the first.
        content = full;
        content.scenes[0] = scene;
        return content;
    }
    content.scenes.push_back(scene);
    std::vector<std::string> wanted(scene.codes.begin(), scene.codes.end());
    for (std::size_t i = 0; i < wanted.size(); ++i)  // grows as alternatives are found
        if (const SegmentSpec* segment = full.FindSegment(wanted[i]))
            for (const std::string& alternative : segment->alternatives)
                if (std::find(wanted.begin(), wanted.end(), alternative) == wanted.end())
                    wanted.push_back(alternative);
    for (const std::string& code : wanted)
        if (const SegmentSpec* segment = full.FindSegment(code)) content.segments.push_back(*segment);
    return content;
}

void RunStreaming(benchmark::State& state, bool fullPool) {
    TrackContent content;
    std::vector<ContentError> errors;
    if (!LoadTrackContent(QR_ASSETS_DIR "/track", content, errors)) {
        state.SkipWithError(errors.empty() ? "content" : errors[0].ToString().c_str());
        return;
    }
    content = SameTrack(content, fullPool);
    World world(3);
    Modules::RestoreInitialValues();
    Modules::world = &world;
    Modules::profile.gameGuide = "NO";
    RegisterTrackTemplates(world, content);
    GameObject* poolObject = CreateTrackPool(world, content);
    auto* pool = poolObject->GetComponent<CreatePoolTerrains>();
    Modules::scene.poolTerrains = poolObject;
    auto* controller = world.CreateObject("MainCamera")->AddComponent<TerrainController>();
    ConfigureTerrainController(*controller, content);
    pool->CallStart();
    while (pool->GetPercent() < 1.0f)
        world.Step(0.02f);
    Modules::run.statusGame = StatusGame::play;
    Modules::run.speedGame = Modules::tuning.maxSpeedGame;
    controller->ResetTerrain();
    for (int i = 0; i < 600; ++i)
        world.Step(1.0f / 60.0f);  // warm: every segment placed at least once

    std::uint64_t frames = 0;
    const auto started = std::chrono::steady_clock::now();
    testing::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.ThreadCount()) / static_cast<double>(frames ? frames : 1);
    state.counters["pool_objects"] = static_cast<double>(world.ObjectCount());
    state.counters["pool_segments"] = static_cast<double>(content.segments.size());
    Result& r = results[fullPool ? 0 : 1];
    r.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.frames += frames;
    r.allocations += allocations.ThreadCount();
    r.objects = world.ObjectCount();
    r.segments = content.segments.size();
    Modules::RestoreInitialValues();
    Modules::world = nullptr;
}

void BM_StreamFullPool(benchmark::State& state) {
    RunStreaming(state, true);
}

void BM_StreamShownOnly(benchmark::State& state) {
    RunStreaming(state, false);
}

BENCHMARK(BM_StreamFullPool)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StreamShownOnly)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qr

using qr::kShownCodes;
using qr::Result;
using qr::results;

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Result &whole = results[0], &shown = results[1];
    if (whole.frames == 0 || shown.frames == 0) return 0;
    const double wholeUs = 1e6 * whole.seconds / static_cast<double>(whole.frames);
    const double shownUs = 1e6 * shown.seconds / static_cast<double>(shown.frames);
    std::printf(
        "\nStreaming the same track (first scene, first %zu codes, alternatives kept) at the top speed:\n\n",
        kShownCodes);
    std::printf("| pool                      | segments | objects | us per frame | allocs per frame |\n");
    std::printf("|---------------------------|---------:|--------:|-------------:|-----------------:|\n");
    std::printf("| every segment of the game | %8zu | %7zu | %12.3f | %16.4f |\n", whole.segments,
                whole.objects, wholeUs,
                static_cast<double>(whole.allocations) / static_cast<double>(whole.frames));
    std::printf("| only the ones it shows    | %8zu | %7zu | %12.3f | %16.4f |\n", shown.segments,
                shown.objects, shownUs,
                static_cast<double>(shown.allocations) / static_cast<double>(shown.frames));
    std::printf("\nwhole / shown: %.3f (goal: at most 1.1)\n", wholeUs / shownUs);
    return 0;
}
