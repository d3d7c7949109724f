/*
 * Prepares the world, with the pointer's screen size and the script in place before the first
 * scene loads, then steps fixed frames until one of the stop conditions holds. They are tested
 * before each step, and the summary is printed whichever of them ended the loop.
 */
#include "apps/quillrun/headless_run.h"

#include <algorithm>

#include "apps/quillrun/real_time_pacer.h"
#include "apps/quillrun/run_summary.h"
#include "apps/quillrun/script_start.h"
#include "engine/core/world.h"
#include "game/automation/script_input.h"
#include "game/platform/app_quit.h"
#include "game/platform/pointer_input.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint64_t kDefaultFrames = 600;

}  // namespace

int RunHeadless(World& world, const CommandLine& line, std::FILE* out, std::FILE* err) {
    world.System<PointerInput>().SetScreenSize(line.width, line.height);
    ScriptPlayer* player = nullptr;
    if (!StartScriptFile(world, line.script, err, player)) return 2;
    RegisterGameScenes(world);
    world.LoadSceneNow("Loading");

    // A paused game stops game time; the wall-clock guard ends a run that would otherwise never reach it.
    const double realLimit = line.seconds > 0 ? line.seconds * 4 + 60 : 0;
    // With no frame limit, time limit or script, nothing but a quit request would end the loop, so
    // 600 frames (10 s) apply. A script alone gets no frame limit.
    const bool open = line.frames == 0 && line.seconds <= 0 && !player;
    const std::uint64_t frameLimit = line.frames > 0 ? line.frames : (open ? kDefaultFrames : 0);
    const RealTimePacer pacer(line.realtime);
    for (;;) {
        const Time& t = world.time();
        if (frameLimit > 0 && t.frameCount() >= frameLimit) break;
        if (line.seconds > 0 && t.timeAsDouble() + kTimeEpsilon >= line.seconds) break;
        // With --seconds 10 this stops at 10 * 4 + 60 = 100 unscaled seconds.
        if (realLimit > 0 && t.unscaledTimeAsDouble() >= realLimit) break;
        // When --seconds is given, the game plays on after the script's end until that time.
        if (player && player->finished() && line.seconds <= 0) break;
        if (world.System<AppQuit>().requested()) break;  // the player confirmed the quit dialog
        pacer.WaitUntil(world.time().unscaledTimeAsDouble());
        world.Step(kFrameSeconds);
    }
    std::fprintf(out, "%s\n", RunSummaryJson(world).c_str());
    if (player && !player->errors().empty()) {
        for (const std::string& problem : player->errors())
            std::fprintf(err, "quillrun: %s\n", problem.c_str());  // each problem names its file
        return 1;
    }
    return 0;
}

}  // namespace qr
