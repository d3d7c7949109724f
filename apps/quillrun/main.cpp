// quillrun: the game. With --headless it runs the same world without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/quillrun/command_line.h"
#include "engine/app/headless_driver.h"
#include "engine/app/window_driver.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = qr::ParseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "quillrun: %s\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(qr::CommandLineHelp(), stdout);
        return 0;
    }
    if (!line->dataDir.empty()) qr::Paths::SetDataDir(line->dataDir);

    qr::World world(line->seed);
    if (line->headless) {
        qr::HeadlessDriver driver(world);
        driver.RunFrames(line->frames == 0 ? 600 : line->frames);
        std::printf("{\"frames\":%llu,\"time\":%.3f}\n", static_cast<unsigned long long>(world.time().frameCount()),
                    world.time().time());
        return 0;
    }

    qr::WindowDriver driver(world);
    qr::WindowSettings settings;
    settings.width = line->width;
    settings.height = line->height;
    settings.maxFrames = line->frames;
    if (!driver.Open(settings)) {
        qr::Log::Error("no window could be opened; try --headless");
        return 1;
    }
    driver.Run();
    return 0;
}
