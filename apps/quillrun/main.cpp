// quillrun: the game. With --headless it runs the same world without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/quillrun/autoplay_run.h"
#include "apps/quillrun/command_line.h"
#include "apps/quillrun/headless_run.h"
#include "apps/quillrun/saved_data.h"
#include "apps/quillrun/score_server_setup.h"
#include "apps/quillrun/screenshot_run.h"
#include "apps/quillrun/sdl_share_target.h"
#include "apps/quillrun/sdl_text_events.h"
#include "engine/app/window_driver.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "engine/ui/ui_system.h"
#include "game/l10n/language_choice.h"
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
        // What a session still lacks: the services that are placeholders and the scene's stand-ins.
        std::fputs("\nNot built yet (placeholders that say so when first used):\n", stdout);
        for (std::string_view part : qr::kNotBuiltYet)
            std::printf("  %.*s\n", static_cast<int>(part.size()), part.data());
        for (std::string_view part : qr::kStandInParts)
            std::printf("  %.*s\n", static_cast<int>(part.size()), part.data());
        return 0;
    }
    if (!line->dataDir.empty()) qr::Paths::SetDataDir(line->dataDir);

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
            qr::WindowDriver driver(world);
            qr::WindowSettings settings;
            settings.title = qr::Paths::DisplayName();
            settings.width = line->width;
            settings.height = line->height;
            settings.maxFrames = line->frames;
            if (!driver.Open(settings)) {
                qr::Log::Error("no window could be opened; try --headless");
                code = 1;
            } else {
                // The engine's input system goes first so the game's pointer reads this frame's events.
                auto& input = world.System<qr::InputSystem>();
                driver.onEvent = [&](const void* event) {
                    if (auto* ui = world.FindSystem<qr::ui::UiSystem>();
                        ui && qr::FeedSdlTextEvent(*ui, event))
                        return;
                    qr::FeedSdlEvent(input, event, driver.drawableWidth(), driver.drawableHeight());
                };
                world.System<qr::PointerInput>().SetScreenSize(driver.drawableWidth(),
                                                               driver.drawableHeight());
                // Shares and invitations go to the desktop's clipboard and browser.
                qr::SdlShareTarget shareTarget;
                qr::GameServices::Of(world).Provide<qr::IShareTarget>(shareTarget);
                qr::RegisterGameScenes(world);
                world.LoadSceneNow("Loading");
                driver.Run();
            }
        }
        qr::Modules::world = nullptr;
    }
    qr::SaveLoadData::store = nullptr;
    store.Close();
    return code;
}
