// Per-frame cost of streaming the track at the top speed with the whole pool built, against the same
// with only the four visible segments in the pool (goal: ratio ≤ 1.1), and heap allocations per frame
// during play (goal: 0).
#include <benchmark/benchmark.h>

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

// Only the first four segments of the first scene: the pool holds exactly what is on the track.
TrackContent VisibleOnly(const TrackContent& full) {
    TrackContent small;
    SceneSpec scene = full.scenes[0];
    scene.codes.resize(4);
    for (const std::string& code : scene.codes)
        small.segments.push_back(*full.FindSegment(code));
    for (SegmentSpec& s : small.segments)
        s.alternatives.clear(), s.percentRan = 0;
    small.scenes.push_back(scene);
    return small;
}

void RunStreaming(benchmark::State& state, bool fullPool) {
    TrackContent content;
    std::vector<ContentError> errors;
    if (!LoadTrackContent(QR_ASSETS_DIR "/track", content, errors)) {
        state.SkipWithError(errors.empty() ? "content" : errors[0].ToString().c_str());
        return;
    }
    if (!fullPool) content = VisibleOnly(content);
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
    testing::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(frames ? frames : 1);
    state.counters["pool_objects"] = static_cast<double>(world.ObjectCount());
    Modules::RestoreInitialValues();
    Modules::world = nullptr;
}

void BM_StreamFullPool(benchmark::State& state) {
    RunStreaming(state, true);
}

void BM_StreamVisibleOnly(benchmark::State& state) {
    RunStreaming(state, false);
}

BENCHMARK(BM_StreamFullPool)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StreamVisibleOnly)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qr

BENCHMARK_MAIN();
