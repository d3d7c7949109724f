// quillrun: the game. With --headless it runs the same world without a window.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "apps/quillrun/autoplay_run.h"
#include "apps/quillrun/command_line.h"
#include "apps/quillrun/headless_run.h"
#include "apps/quillrun/race_rooms.h"
#include "apps/quillrun/saved_data.h"
#include "apps/quillrun/score_server_setup.h"
#include "apps/quillrun/screenshot_run.h"
#include "apps/quillrun/script_start.h"
#include "apps/quillrun/sdl_text_events.h"
#include "apps/quillrun/window_run.h"
#include "engine/app/window_driver.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "engine/ui/ui_system.h"
#include "game/automation/script_input.h"
#include "game/l10n/language_choice.h"
#include "game/platform/app_quit.h"
#include "game/platform/notifications.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/services.h"
#include "scenes/game_scenes.h"
#include "scenes/stand_ins.h"

int main(int argc, char** argv) {
    qr::Paths::SetApplication("Quillrun", "quillrun");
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
    if (line->notifications) {
        std::fputs(
            qr::DescribeKeptReminder(qr::Paths::DataDir(), static_cast<std::int64_t>(std::time(nullptr)))
                .c_str(),
            stdout);
        return 0;
    }
    // The reminder is kept in the data folder (not by a bot playing without one); only a window session
    // hands it to the desktop's own scheduler.
    const bool windowSession = line->screenshotDir.empty() && !line->headless;
    qr::Notifications::Configure(!(line->autoplay && line->dataDir.empty()), windowSession);

    // The player's saved state (see saved_data.h): a folder another game holds stops this one.
    qr::SavedData saved;
    if (qr::OpenSavedData(*line, saved, stderr) == qr::SavedDataStart::refused) return 1;
    qr::KeyValueStore& store = saved.store;
    qr::SaveLoadData::store = &store;
    // A language asked for on the command line is the player's choice from now on (saved before loading).
    if (!line->language.empty()) qr::ChooseLanguage(qr::LanguageIndexOfCode(line->language));

    // Before the world: the score addresses are settings the scenes find in place.
    qr::ScoreServerSetup scores;
    scores.Start(*line);

    // The race room service: the one named, or one of the game's own on loopback.
    qr::RaceRooms rooms;
    if (!qr::SetUpRaceRooms(*line, rooms, stderr)) return 2;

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
