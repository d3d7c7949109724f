// The drawn frame of a busy run: the whole game drawn offscreen by the GLES renderer (llvmpipe where there
// is no GPU) at 480 x 800, from a saved store past the tutorial, while the bot plays (trains, coins,
// power-ups and the HUD on screen). Each timed frame waits for the GPU to finish (glFinish); a second
// stretch runs as the game does, frames queued up to the renderer's two in flight. Both are set against
// an empty scene (one camera, the sky) drawn by the same renderer in the same process. Reported: draw calls
// (goal: under 40), triangles, overdraw (fragments per pixel, counted by a debug pass that adds one per
// fragment; goal: at most 2.5), the busy/empty ratio (goal: within 2.5x) and the peak memory of the process.
// Skipped when no offscreen GL context can be made.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/automation/autoplay_bot.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmPlayFrames = 60 * 30;  // half a minute of play before timing
constexpr int kTimedFrames = 600;
constexpr int kCountEvery = 20;  // one frame in so many is drawn again into the counting target

WindowSettings Offscreen() {
    WindowSettings settings;
    settings.offscreen = true;
    settings.vsync = false;
    settings.width = 480;
    settings.height = 800;
    return settings;
}

bool InPlay() {
    return Modules::run.statusGame == StatusGame::play || Modules::run.statusGame == StatusGame::bonusEffect;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct FrameFigures {
    double meanMs = 0, p99Ms = 0;
    double pipelinedMs = 0;  // per frame over a stretch left to queue up to the frames in flight
    double drawCalls = 0, triangles = 0, overdraw = 0;
    std::uint32_t maxDrawCalls = 0, maxTriangles = 0;
    double maxOverdraw = 0;
    int frames = 0, counted = 0;
};

// Steps untimed until `keepGoing` holds (a bot that crashed has gone through the pages into its next
// run); false when it does not within two minutes of game time.
template <class KeepGoing>
bool StepUntil(WindowDriver& driver, KeepGoing& keepGoing) {
    for (int i = 0; i < 60 * 120 && !keepGoing(); ++i)
        driver.Frame(kFrame);
    return keepGoing();
}

// Times `frames` frames of the driver that `keepGoing` accepts, each finished on the GPU; every
// kCountEvery-th frame is also counted for overdraw (that frame drawn once more into the counting target,
// untimed). Frames it does not accept (the bot's crash, the pages after it) are stepped untimed.
template <class KeepGoing>
FrameFigures TimeFrames(World& world, WindowDriver& driver, int frames, KeepGoing keepGoing) {
    RenderSystem& render = world.System<RenderSystem>();
    driver.onFrameDrawn = [] { glFinish(); };
    FrameFigures f;
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames && StepUntil(driver, keepGoing); ++i) {
        const auto start = std::chrono::steady_clock::now();
        driver.Frame(kFrame);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const RenderStats& s = render.stats();
        f.drawCalls += s.drawCalls;
        f.triangles += s.triangles;
        f.maxDrawCalls = std::max(f.maxDrawCalls, s.drawCalls);
        f.maxTriangles = std::max(f.maxTriangles, s.triangles);
        if (i % kCountEvery == 0 && render.backend().SetOverdrawCounting(true)) {
            render.RenderFrame();  // the same world state, drawn once more and counted
            render.backend().SetOverdrawCounting(false);
            const double overdraw = render.backend().LastOverdraw();
            f.overdraw += overdraw;
            f.maxOverdraw = std::max(f.maxOverdraw, overdraw);
            ++f.counted;
        }
    }
    f.frames = static_cast<int>(ms.size());
    if (f.frames == 0) return f;
    double sum = 0;
    for (double v : ms)
        sum += v;
    f.meanMs = sum / f.frames;
    const std::size_t at = std::min(ms.size() - 1, ms.size() * 99 / 100);
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(at), ms.end());
    f.p99Ms = ms[at];
    f.drawCalls /= f.frames;
    f.triangles /= f.frames;
    if (f.counted > 0) f.overdraw /= f.counted;
    // The same number of frames as the game runs them: the CPU may work on a frame while the rasteriser
    // finishes the one before (the renderer keeps at most two in flight); finished once at the end.
    driver.onFrameDrawn = nullptr;
    if (!StepUntil(driver, keepGoing)) return f;
    const auto pipelinedStart = std::chrono::steady_clock::now();
    int pipelined = 0;
    for (; pipelined < frames && keepGoing(); ++pipelined)
        driver.Frame(kFrame);
    glFinish();
    if (pipelined > 0)
        f.pipelinedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pipelinedStart)
                .count() /
            pipelined;
    return f;
}

FrameFigures EmptyScene() {
    World world(1);
    WindowDriver driver(world);
    if (!driver.Open(Offscreen())) return {};
    world.CreateObject("Camera")->AddComponent<Camera>();
    TimeFrames(world, driver, 30, [] { return true; });  // warm
    return TimeFrames(world, driver, 240, [] { return true; });
}

struct Report {
    FrameFigures empty, busy;
    double peakMb = 0;
    bool inPlay = false;
};
Report last;

void BM_BusyRunFrame(benchmark::State& state) {
    const FrameFigures empty = EmptyScene();
    if (empty.frames == 0) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // A player who has done the tutorial: the track carries its trains, barriers and pickups.
    Modules::RestoreInitialValues();
    KeyValueStore store;
    (void)store.OpenInMemory();
    SaveLoadData::store = &store;
    Modules::profile.gameGuide = "NO";
    Modules::Save(Modules::profile.gameGuide);
    {
        World world(1);
        WindowDriver driver(world);
        if (!driver.Open(Offscreen())) {
            state.SkipWithError("no offscreen GL context");
            SaveLoadData::store = nullptr;
            return;
        }
        Modules::world = &world;
        world.System<PointerInput>().SetScreenSize(driver.drawableWidth(), driver.drawableHeight());
        world.System<AutoplayBot>();  // plays through the same pointer path as a person
        RegisterGameScenes(world);
        world.LoadSceneNow("Loading");
        int played = 0;
        for (int i = 0; i < 60 * 120 && played < kWarmPlayFrames; ++i) {
            driver.Frame(kFrame);
            played += InPlay() ? 1 : 0;
        }
        FrameFigures busy;
        for (auto _ : state)
            busy = TimeFrames(world, driver, kTimedFrames, InPlay);
        last.inPlay = InPlay();
        last.empty = empty;
        last.busy = busy;
        state.counters["drawCalls"] = busy.drawCalls;
        state.counters["triangles"] = busy.triangles;
        state.counters["overdraw"] = busy.overdraw;
        state.counters["frameMs"] = busy.meanMs;
        state.counters["emptyFrameMs"] = empty.meanMs;
        state.counters["ratioToEmpty"] = empty.meanMs > 0 ? busy.meanMs / empty.meanMs : 0;
        state.counters["pipelinedRatioToEmpty"] =
            empty.pipelinedMs > 0 ? busy.pipelinedMs / empty.pipelinedMs : 0;
        Modules::world = nullptr;
    }
    SaveLoadData::store = nullptr;
    Modules::RestoreInitialValues();
    last.peakMb = PeakMegabytes();
    state.counters["peakMB"] = last.peakMb;
}
BENCHMARK(BM_BusyRunFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintTable(const Report& r) {
    const FrameFigures &e = r.empty, &b = r.busy;
    std::printf("\nDrawn frame at 480x800 (GLES renderer offscreen):\n\n");
    std::printf(
        "| frame            | frames | ms, each finished | p99 ms | ms, pipelined | draw calls mean / max "
        "| triangles mean / max | overdraw mean / max |\n");
    std::printf(
        "|------------------|-------:|------------------:|-------:|--------------:|----------------------:"
        "|---------------------:|--------------------:|\n");
    auto row = [](const char* name, const FrameFigures& f) {
        std::printf(
            "| %-16s | %6d | %17.3f | %6.3f | %13.3f | %10.1f / %-9u | %9.0f / %-9u | %8.2f / %-8.2f |\n",
            name, f.frames, f.meanMs, f.p99Ms, f.pipelinedMs, f.drawCalls, f.maxDrawCalls, f.triangles,
            f.maxTriangles, f.overdraw, f.maxOverdraw);
    };
    row("empty (sky only)", e);
    row("busy run", b);
    std::printf("\nbusy / empty: %.2fx with each frame finished, %.2fx pipelined (goal: within 2.5x).\n",
                e.meanMs > 0 ? b.meanMs / e.meanMs : 0.0,
                e.pipelinedMs > 0 ? b.pipelinedMs / e.pipelinedMs : 0.0);
    std::printf("Goals: draw calls under 40, overdraw at most 2.5 fragments per pixel.\n");
    std::printf("Still in play at the end: %s. Peak memory of the process: %.0f MB.\n",
                r.inPlay ? "yes" : "no", r.peakMb);
}

}  // namespace
}  // namespace qr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (qr::last.busy.frames > 0) qr::PrintTable(qr::last);
    return 0;
}
