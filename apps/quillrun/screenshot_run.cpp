/*
 * Runs the game offscreen in fixed steps and saves the frames the script asks for. The script is
 * loaded first, then the context is opened and the first scene loaded; after that the loop calls
 * driver.Frame, and the onFrameDrawn callback writes the pictures. The callback and the final
 * report share `saved` and `failures`, so one bad picture does not stop the run but does change
 * its exit code.
 */
#include "apps/quillrun/screenshot_run.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/quillrun/real_time_pacer.h"
#include "apps/quillrun/script_start.h"
#include "engine/app/window_driver.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/render/render_system.h"
#include "game/automation/script_input.h"
#include "game/platform/pointer_input.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint64_t kDefaultFrames = 600;

bool WritePng(const Image& image, const std::filesystem::path& path) {
    auto png = EncodePng(image);
    if (!png) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.Value().data()),
               static_cast<std::streamsize>(png.Value().size()));
    return static_cast<bool>(file);
}

// The figures are copied when the picture is taken, because the report is printed only after the
// loop, when the renderer and the clock have moved on.
struct SavedShot {
    std::string file;
    std::uint32_t drawCalls, triangles;
    double gameSeconds;
};

}  // namespace

int RunScreenshots(World& world, const CommandLine& line, std::FILE* out, std::FILE* err) {
    const std::filesystem::path dir = line.screenshotDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(err, "quillrun: cannot make the folder \"%s\": %s\n", dir.c_str(), ec.message().c_str());
        return 2;
    }
    ScriptPlayer* player = nullptr;
    if (!StartScriptFile(world, line.script, err, player)) return 2;

    WindowDriver driver(world);
    WindowSettings settings;
    settings.width = line.width;
    settings.height = line.height;
    settings.offscreen = true;
    settings.vsync = false;
    if (!driver.Open(settings)) {
        std::fprintf(err, "quillrun: no offscreen GL context could be made\n");
        return 2;
    }
    // The drawable size is read from the driver, so this has to follow a successful Open.
    world.System<PointerInput>().SetScreenSize(driver.drawableWidth(), driver.drawableHeight());
    RegisterGameScenes(world);
    world.LoadSceneNow("Loading");

    RenderSystem& render = world.System<RenderSystem>();
    std::vector<SavedShot> saved;
    int failures = 0;
    Image picture;
    // The callback holds references to locals of this function, so it must not be called after
    // RunScreenshots returns.
    driver.onFrameDrawn = [&] {
        if (!player || player->shotThisFrame().empty()) return;
        const std::filesystem::path file = dir / (player->shotThisFrame() + ".png");
        if (!render.ReadPixels(picture) || !WritePng(picture, file)) {
            std::fprintf(err, "quillrun: the picture %s could not be saved\n", file.c_str());
            ++failures;
            return;
        }
        saved.push_back(
            {file.string(), render.stats().drawCalls, render.stats().triangles, world.time().timeAsDouble()});
    };

    // 0 means no frame limit. --frames wins; a script without it runs unlimited here, and with
    // neither the run stops at 600 frames, 10 s at 1/60 s each.
    const std::uint64_t frameLimit = line.frames > 0 ? line.frames : (player ? 0 : kDefaultFrames);
    // A backstop in unscaled time, for a run whose game time lags behind: --seconds 30 allows 30 *
    // 4 + 60 = 180 s, and no --seconds allows 600 s.
    const double realLimit = line.seconds > 0 ? line.seconds * 4 + 60 : 600;
    const RealTimePacer pacer(line.realtime);
    for (;;) {
        const Time& t = world.time();
        if (frameLimit > 0 && t.frameCount() >= frameLimit) break;
        // The epsilon counts the limit as reached when the summed frame steps land a rounding
        // error short of it, which would otherwise cost one more frame.
        if (line.seconds > 0 && t.timeAsDouble() + kTimeEpsilon >= line.seconds) break;
        if (t.unscaledTimeAsDouble() >= realLimit) break;
        // With --seconds set, a finished script does not end the run; it goes on to that time.
        if (player && player->finished() && line.seconds <= 0) break;
        pacer.WaitUntil(world.time().unscaledTimeAsDouble());
        if (!driver.Frame(kFrameSeconds)) break;
    }

    std::fprintf(out, "{\"shots\":[");
    for (std::size_t i = 0; i < saved.size(); ++i)
        std::fprintf(out, "%s{\"file\":\"%s\",\"drawCalls\":%u,\"triangles\":%u,\"time\":%.3f}", i ? "," : "",
                     saved[i].file.c_str(), saved[i].drawCalls, saved[i].triangles, saved[i].gameSeconds);
    std::fprintf(out, "],\"frames\":%llu}\n", static_cast<unsigned long long>(world.time().frameCount()));
    if (player)
        for (const std::string& problem : player->errors())
            std::fprintf(err, "quillrun: %s\n", problem.c_str());  // each problem names its file
    return failures > 0 || (player && !player->errors().empty()) ? 1 : 0;
}

}  // namespace qr
