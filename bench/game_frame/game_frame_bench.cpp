// The game a player runs, frame by frame, without a window: the whole logic, the UI fully built (text
// shaped and laid out, glyph and sprite atlas, canvas meshes) on the null renderer, and real sound mixing
// (OpenAL Soft on its null output device, which mixes every voice and throws the result away). The bot
// plays at the top speed and is made to crash: it goes blind a few seconds into each run and after each
// revival, takes the save-me offers it can afford, declines the third, and starts again from the page
// after the run. So every kind of frame is timed and counted apart: play, crash, save-me, revival, game
// over, the menu the game returns to, and the start of the next run.
//
// Reported per kind: mean and 99th percentile as a share of the 16.7 ms frame budget (goal: mean under
// 1 %, p99 under 2 %), and heap allocations per frame after warm-up counted at malloc (goal: 0), on the
// game's thread and on all threads (the mixer has its own).
//
// To see where an allocation comes from: QR_TRAP_ALLOCATIONS=1 gdb -ex run -ex bt --args bench_game_frame
// stops at the first allocation of the game's thread after warm-up (=play, =save-me...: in frames after
// one of that kind).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "apps/quillrun/autoplay_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/automation/autoplay_bot.h"
#include "game/platform/device_info_fake.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kSightedSeconds = 8;   // play this long after a start or a revival, then go blind
constexpr double kRevivalSeconds = 1;  // frames this soon after a revival are revival frames
constexpr float kThinkSeconds = 2.5f;  // from the crash until the bot answers the offer
constexpr int kWarmCycles = 2;         // whole runs (three crashes, two revivals, game over) before timing
constexpr int kMeasuredFrames = 60 * 60 * 5;

// runStart: the frame in which the intro hands over to play (the in-run buttons are made then).
enum class FrameKind { play, crash, saveMe, revival, gameOver, menu, runStart, count };
constexpr std::array<const char*, static_cast<std::size_t>(FrameKind::count)> kKindNames{
    "play", "crash", "save-me", "revival", "game over", "menu", "run start"};

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// What the game shows after a frame, read from the game's state. The only place the bench reads it.
struct GameView {
    static bool InPlay() {
        const StatusGame s = Modules::run.statusGame;
        return s == StatusGame::play || s == StatusGame::bonusEffect || s == StatusGame::flyScene;
    }
    static bool AtMenu() {
        return Modules::run.statusGame == StatusGame::menu || Modules::run.statusGame == StatusGame::start;
    }
    static bool SaveMeOpen() { return Shown(Modules::scene.mesSaveMeBox); }
    static bool RunOver() {
        return Modules::run.statusGame == StatusGame::over &&
               (Modules::run.showScorePlay || Shown(Modules::scene.bonusFirstBox));
    }
    static int Revivals() { return Modules::run.timeSaveMe; }
    static void GiveKeys(int keys) {
        Modules::profile.totalKey = keys;
        Modules::Save(Modules::profile.totalKey);
    }
    static void TopSpeed() { Modules::run.speedGame = Modules::tuning.maxSpeedGame; }
};

// The bot, made to crash: sighted for a while after each start or revival, then blind until it crashes.
class CrashingPlayer {
  public:
    CrashingPlayer(World& world, AutoplaySession& session) : world_(world), session_(session) {
        sightedLookAhead_ = session.bot().settings.lookAhead;
        // A person reads the save-me offer before answering it (the bot would answer in its first frame).
        session.bot().settings.thinkSeconds = kThinkSeconds;
    }

    // One frame; returns its kind.
    FrameKind Step() {
        const double now = world_.time().timeAsDouble();
        if (GameView::InPlay()) {
            GameView::TopSpeed();
            if (sightedSince_ < 0) sightedSince_ = now;
            if (now - sightedSince_ >= kSightedSeconds) session_.bot().settings.lookAhead = 0;
        } else {
            sightedSince_ = -1;
            session_.bot().settings.lookAhead = sightedLookAhead_;
        }
        const int revivalsBefore = GameView::Revivals();
        session_.StepFrame();
        if (GameView::Revivals() > revivalsBefore && GameView::InPlay())
            revivedAt_ = world_.time().timeAsDouble();

        const FrameKind kind = Classify();
        const FrameKind shown =
            last_ == FrameKind::menu && kind == FrameKind::play ? FrameKind::runStart : kind;
        last_ = kind;
        return shown;
    }

    int runsEnded() const { return runsEnded_; }

  private:
    // The kind of the frame just run, from what the game shows after it.
    FrameKind Classify() {
        if (GameView::AtMenu()) {
            if (!ending_) return FrameKind::menu;
            ending_ = false;
            ++runsEnded_;  // the frame that banked the run and went back to the main screen
            return FrameKind::gameOver;
        }
        if (Modules::run.statusGame == StatusGame::over) ending_ = true;
        if (GameView::SaveMeOpen()) return FrameKind::saveMe;
        if (GameView::RunOver()) return FrameKind::gameOver;
        if (Modules::run.statusGame == StatusGame::over) return FrameKind::crash;
        if (revivedAt_ >= 0 && world_.time().timeAsDouble() - revivedAt_ <= kRevivalSeconds)
            return FrameKind::revival;
        return FrameKind::play;
    }

    World& world_;
    AutoplaySession& session_;
    float sightedLookAhead_ = 0;
    double sightedSince_ = -1;
    double revivedAt_ = -1;
    bool ending_ = false;  // a crash has been seen and the main screen not yet reached
    FrameKind last_ = FrameKind::menu;
    int runsEnded_ = 0;
};

struct KindFigures {
    std::vector<double> ms;
    std::uint64_t threadAllocations = 0, allAllocations = 0, worstFrameAllocations = 0;
    double meanMs = 0, p99Ms = 0;
};

struct Figures {
    std::array<KindFigures, static_cast<std::size_t>(FrameKind::count)> kinds;
    KindFigures all;
    int runsEnded = 0;
    const char* audio = "";
    bool cAllocationsCounted = false;
    std::uint32_t uiQuads = 0, uiBatches = 0, drawCalls = 0;
    std::uint64_t textsShaped = 0, textsCached = 0, textsComposed = 0;
};

void Summarise(KindFigures& k) {
    if (k.ms.empty()) return;
    double sum = 0;
    for (double v : k.ms)
        sum += v;
    k.meanMs = sum / static_cast<double>(k.ms.size());
    const std::size_t at = std::min(k.ms.size() - 1, k.ms.size() * 99 / 100);
    std::nth_element(k.ms.begin(), k.ms.begin() + static_cast<std::ptrdiff_t>(at), k.ms.end());
    k.p99Ms = k.ms[at];
}

void TrapAllocation() {
    std::raise(SIGTRAP);
}

Figures last;

void BM_GameFrame(benchmark::State& state) {
    Modules::RestoreInitialValues();
    SaveLoadData::RestoreInitialKey();
    // Real mixing without a sound card: OpenAL Soft's null device runs the mixer and drops its output.
    setenv("ALSOFT_DRIVERS", "null", 1);
    AudioSystem::SetBackendChoice(AudioBackendChoice::openAl);
    ScopedFakeDevice device;
    // The player's saved data in a file, as the game keeps it (SQLite in WAL mode).
    char folder[] = "/tmp/qr-game-frame-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder for the saved data");
        return;
    }
    const std::filesystem::path storeFile = std::filesystem::path(folder) / "save.db";
    KeyValueStore store;
    if (!store.Open(storeFile.string()).Ok()) (void)store.OpenInMemory();
    SaveLoadData::store = &store;
    Figures f;
    {
        World world(1);
        Modules::world = &world;
        AutoplaySession session(world, 1);
        session.Start();  // as a player past the tutorial, so the track carries its obstacles
        // Everything a drawn frame does but the GL calls: the cameras cull, sort and batch, the canvas
        // builds its meshes.
        world.System<RenderSystem>().countWithoutGpu = true;
        world.System<ui::UiSystem>().drawWithoutGpu = true;
        f.audio = world.System<AudioSystem>().backendName();
        CrashingPlayer player(world, session);
        while (world.activeScene() != "MainGame" || !GameView::AtMenu())
            player.Step();
        GameView::GiveKeys(100000);  // enough for every revival the bot takes

        for (int i = 0; i < 60 * 60 * 30 && player.runsEnded() < kWarmCycles; ++i)
            player.Step();
        if (player.runsEnded() < kWarmCycles) {
            state.SkipWithError("the bot did not finish its warm-up runs");
            return;
        }
        // QR_TRAP_ALLOCATIONS=1 traps in every frame; a kind's name ("play", "save-me") in frames that
        // follow a frame of that kind.
        const char* trap = std::getenv("QR_TRAP_ALLOCATIONS");
        FrameKind lastKind = FrameKind::menu;
        const int runsBefore = player.runsEnded();
        const ui::UiSystem::TextCounts textsBefore = world.System<ui::UiSystem>().textCounts();
        for (KindFigures& k : f.kinds)
            k.ms.reserve(kMeasuredFrames);
        f.all.ms.reserve(kMeasuredFrames);
        for (auto _ : state) {
            if (trap)
                testing::SetAllocationHook(std::string_view(trap) == "1" ||
                                                   std::string_view(trap) ==
                                                       kKindNames[static_cast<std::size_t>(lastKind)]
                                               ? &TrapAllocation
                                               : nullptr);
            const std::uint64_t threadBefore = testing::ThreadAllocationCount();
            const std::uint64_t allBefore = testing::AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            const FrameKind kind = player.Step();
            lastKind = kind;
            const auto t1 = std::chrono::steady_clock::now();
            const std::uint64_t threadAllocations = testing::ThreadAllocationCount() - threadBefore;
            const std::uint64_t allAllocations = testing::AllocationCount() - allBefore;
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            for (KindFigures* k : {&f.kinds[static_cast<std::size_t>(kind)], &f.all}) {
                k->ms.push_back(ms);
                k->threadAllocations += threadAllocations;
                k->allAllocations += allAllocations;
                k->worstFrameAllocations = std::max(k->worstFrameAllocations, threadAllocations);
            }
        }
        testing::SetAllocationHook(nullptr);
        f.runsEnded = player.runsEnded() - runsBefore;
        const ui::UiSystem::TextCounts texts = world.System<ui::UiSystem>().textCounts();
        f.textsShaped = texts.shaped - textsBefore.shaped;
        f.textsCached = texts.cached - textsBefore.cached;
        f.textsComposed = texts.composed - textsBefore.composed;
        const ui::UiStats& ui = world.System<ui::UiSystem>().stats();
        f.uiQuads = ui.quads;
        f.uiBatches = ui.batches;
        f.drawCalls = world.System<RenderSystem>().stats().drawCalls;
        Modules::world = nullptr;
    }
    SaveLoadData::store = nullptr;
    store.Close();
    std::filesystem::remove_all(folder);
    Modules::RestoreInitialValues();
    AudioSystem::SetBackendChoice(AudioBackendChoice::automatic);
    f.cAllocationsCounted = testing::CountsCAllocations();
    for (KindFigures& k : f.kinds)
        Summarise(k);
    Summarise(f.all);
    const auto perFrame = [](const KindFigures& k) {
        return k.ms.empty() ? 0.0
                            : static_cast<double>(k.threadAllocations) / static_cast<double>(k.ms.size());
    };
    state.counters["mean_budget_pct"] = 100 * f.all.meanMs / kBudgetMs;
    state.counters["p99_budget_pct"] = 100 * f.all.p99Ms / kBudgetMs;
    state.counters["allocs_per_frame"] = perFrame(f.all);
    state.counters["runs_ended"] = f.runsEnded;
    last = std::move(f);
}

BENCHMARK(BM_GameFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void PrintTable(const Figures& f) {
    std::printf(
        "\nGame frame with the UI built (null renderer, %s audio mixing), bot at the top speed, made to "
        "crash;\n"
        "%zu frames after warm-up, %d runs ended. Allocations counted at %s.\n\n",
        f.audio, f.all.ms.size(), f.runsEnded, f.cAllocationsCounted ? "malloc" : "operator new only");
    std::printf(
        "| frames    | count |  mean ms | mean %% budget |   p99 ms | p99 %% budget | allocs/frame (game "
        "thread) | worst frame | allocs/frame (all threads) |\n");
    std::printf(
        "|-----------|------:|---------:|--------------:|---------:|-------------:|--------------------------"
        "-:|------------:|---------------------------:|\n");
    auto row = [](const char* name, const KindFigures& k) {
        if (k.ms.empty()) {
            std::printf(
                "| %-9s | %5d |        - |             - |        - |            - |                         "
                " - |           - |                          - |\n",
                name, 0);
            return;
        }
        const double n = static_cast<double>(k.ms.size());
        std::printf("| %-9s | %5zu | %8.4f | %13.3f | %8.4f | %12.3f | %26.4f | %11llu | %26.4f |\n", name,
                    k.ms.size(), k.meanMs, 100 * k.meanMs / kBudgetMs, k.p99Ms, 100 * k.p99Ms / kBudgetMs,
                    static_cast<double>(k.threadAllocations) / n,
                    static_cast<unsigned long long>(k.worstFrameAllocations),
                    static_cast<double>(k.allAllocations) / n);
    };
    for (std::size_t i = 0; i < f.kinds.size(); ++i)
        row(kKindNames[i], f.kinds[i]);
    row("all", f.all);
    std::printf(
        "\nGoals: mean under 1 %% and p99 under 2 %% of the 16.7 ms budget; 0 allocations per frame.\n"
        "The last frame drew %u calls; the canvas built %u quads in %u batches.\n"
        "Texts laid out while timed: %llu shaped, %llu copied from recent captions, %llu counters "
        "composed.\n",
        f.drawCalls, f.uiQuads, f.uiBatches, static_cast<unsigned long long>(f.textsShaped),
        static_cast<unsigned long long>(f.textsCached), static_cast<unsigned long long>(f.textsComposed));
}

}  // namespace
}  // namespace qr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!qr::last.all.ms.empty()) qr::PrintTable(qr::last);
    return 0;
}
