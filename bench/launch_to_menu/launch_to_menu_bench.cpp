// Launch to an interactive menu, headless: the game time and the wall time from the loading scene's
// creation to the first frame of the main scene's menu that takes a tap. The game time is checked against
// the only waits the start-up has: 1 s before the pool build, one segment per physics step, and the
// 1.2 s closing transition ("extraGameSeconds" is what the start-up spends beyond them; goal: a frame or
// two).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/track/create_pool_terrains.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

bool MenuTakesATap(World& world) {
    if (world.activeScene() != "MainGame" || Modules::run.statusGame != StatusGame::menu) return false;
    GameObject* tap = world.Find("Canvas/ContainUIMenu/ButtonTapToPlay");
    return tap && tap->activeInHierarchy();
}

void BM_LaunchToMenu(benchmark::State& state) {
    KeyValueStore store;
    (void)store.OpenInMemory();
    SaveLoadData::store = &store;
    double gameSeconds = 0, wallSeconds = 0, firstWallSeconds = -1, runs = 0, expected = 0, segments = 0;
    for (auto _ : state) {
        Modules::RestoreInitialValues();
        const auto start = std::chrono::steady_clock::now();
        {
            World world(1);
            Modules::world = &world;
            RegisterGameScenes(world);
            world.LoadSceneNow("Loading");
            int frames = 0;
            while (!MenuTakesATap(world) && frames < 100000) {
                world.Step(kStep);
                ++frames;
            }
            gameSeconds = world.time().timeAsDouble();
            GameObject* poolObject = Modules::scene.poolTerrains.Get();
            const auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
            segments = pool ? pool->totalObject : 0;
            Modules::world = nullptr;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (firstWallSeconds < 0) firstWallSeconds = wall;  // the first launch also builds the meshes
        wallSeconds += wall;
        runs += 1;
        expected = 1.0 + segments * kStep + 1.2;
    }
    SaveLoadData::store = nullptr;
    state.counters["gameSeconds"] = gameSeconds;
    state.counters["wallSeconds"] = wallSeconds / runs;
    state.counters["firstWallSeconds"] = firstWallSeconds;
    state.counters["segments"] = segments;
    state.counters["specWaitSeconds"] = expected;
    state.counters["extraGameSeconds"] = gameSeconds - expected;
}
BENCHMARK(BM_LaunchToMenu)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qr

BENCHMARK_MAIN();
