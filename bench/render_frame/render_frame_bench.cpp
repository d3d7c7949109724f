// The drawn frame of a busy run: the whole game drawn offscreen by the GLES renderer during play, with the
// draw calls and triangles of each frame (goal: under 60 draw calls) and the frame time as a ratio to a
// frame of an empty scene (one camera, the sky) drawn by the same renderer in the same process. Skipped
// when no offscreen GL context can be made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Reading the frame back waits for the GPU, so both frame times include the drawing, not just its queueing.
void WaitForEachFrame(World& world, WindowDriver& driver, Image& scratch) {
    driver.onFrameDrawn = [&world, &scratch] { world.System<RenderSystem>().ReadPixels(scratch); };
}

double SecondsOf(WindowDriver& driver, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        driver.Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

WindowSettings Offscreen() {
    WindowSettings settings;
    settings.offscreen = true;
    settings.vsync = false;
    return settings;
}

// One frame of an empty scene with the same renderer and window size.
double EmptyFrameSeconds() {
    World world(1);
    WindowDriver driver(world);
    if (!driver.Open(Offscreen())) return 0;
    world.CreateObject("Camera")->AddComponent<Camera>();
    Image scratch;
    WaitForEachFrame(world, driver, scratch);
    SecondsOf(driver, 30);  // warm up
    return SecondsOf(driver, 240);
}

void BM_BusyRunFrame(benchmark::State& state) {
    const double empty = EmptyFrameSeconds();
    if (empty <= 0) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    World world(1);
    WindowDriver driver(world);
    if (!driver.Open(Offscreen())) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Modules::world = &world;
    PointerInput& pointer = world.System<PointerInput>();
    pointer.SetScreenSize(driver.drawableWidth(), driver.drawableHeight());
    RegisterGameScenes(world);
    world.LoadSceneNow("Loading");
    for (int i = 0; i < 60 * 60 && world.activeScene() != "MainGame"; ++i)
        driver.Frame(kFrame);
    for (int i = 0; i < 60; ++i)
        driver.Frame(kFrame);
    pointer.QueueKeyTap();  // tap to play
    for (int i = 0; i < 60 * 8; ++i)
        driver.Frame(kFrame);  // into the run, past the intro

    RenderSystem& render = world.System<RenderSystem>();
    Image scratch;
    WaitForEachFrame(world, driver, scratch);
    std::uint32_t maxDrawCalls = 0, maxTriangles = 0;
    double drawCalls = 0, triangles = 0, frames = 0, seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        driver.Frame(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const RenderStats& s = render.stats();
        maxDrawCalls = std::max(maxDrawCalls, s.drawCalls);
        maxTriangles = std::max(maxTriangles, s.triangles);
        drawCalls += s.drawCalls;
        triangles += s.triangles;
        frames += 1;
    }
    state.counters["drawCalls"] = drawCalls / frames;
    state.counters["maxDrawCalls"] = maxDrawCalls;
    state.counters["triangles"] = triangles / frames;
    state.counters["maxTriangles"] = maxTriangles;
    state.counters["frameMs"] = seconds / frames * 1e3;
    state.counters["emptyFrameMs"] = empty * 1e3;
    state.counters["ratioToEmpty"] = seconds / frames / empty;
    state.counters["inPlay"] = Modules::run.statusGame == StatusGame::play ? 1 : 0;
    Modules::world = nullptr;
}
BENCHMARK(BM_BusyRunFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qr

BENCHMARK_MAIN();
