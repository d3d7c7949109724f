// quillrun: the game. With --headless it runs the same world without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/quillrun/autoplay_run.h"
#include "apps/quillrun/command_line.h"
#include "apps/quillrun/headless_run.h"
#include "apps/quillrun/screenshot_run.h"
#include "apps/quillrun/window_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "game/core/modules.h"
#include "game/economy/save_load_data.h"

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

    // The player's saved state; an unusable data folder plays on with a store in memory.
    qr::KeyValueStore store;
    if (line->autoplay && line->dataDir.empty()) {
        (void)store.OpenInMemory();  // the bot plays as a new player every time, unless given a folder
    } else if (auto status = store.Open(qr::KeyValueStore::DefaultPath()); !status.Ok()) {
        qr::Log::Warning("saved data unavailable (", status.Error(), "); this session is not saved");
        (void)store.OpenInMemory();
    }
    qr::SaveLoadData::store = &store;

    int code = 0;
    {
        qr::World world(line->seed);
        qr::Modules::world = &world;
        if (!line->screenshotDir.empty()) {
            qr::AudioSystem::SetBackendChoice(qr::AudioBackendChoice::null);  // pictures only
            code = qr::RunScreenshots(world, *line, stdout, stderr);
        } else if (line->headless) {
            qr::AudioSystem::SetBackendChoice(qr::AudioBackendChoice::null);  // headless: no sound device
            code = line->autoplay ? qr::RunAutoplay(world, *line, stdout, stderr)
                                  : qr::RunHeadless(world, *line, stdout, stderr);
        } else {
            code = qr::RunWindow(world, *line, stdout, stderr);
        }
        qr::Modules::world = nullptr;
    }
    qr::SaveLoadData::store = nullptr;
    store.Close();
    return code;
}
