#include "apps/quillrun/window_run.h"

#include <chrono>

#include "apps/quillrun/script_start.h"
#include "apps/quillrun/sdl_share_target.h"
#include "apps/quillrun/sdl_text_events.h"
#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "engine/ui/ui_system.h"
#include "game/automation/script_input.h"
#include "game/platform/app_quit.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/services.h"
#include "game/track/create_pool_terrains.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

// The main menu is up and takes a tap: the moment a player can start.
bool MenuTakesATap(World& world) {
    if (world.activeScene() != "MainGame" || Modules::run.statusGame != StatusGame::menu) return false;
    const GameObject* tap = world.Find("Canvas/ContainUIMenu/ButtonTapToPlay");
    return tap && tap->activeInHierarchy();
}

// What start-up must wait by design: 1 s before the pool build, one segment per physics step, and the
// 1.2 s closing transition of the loading scene.
double PrescribedWaitSeconds(World& world) {
    const GameObject* pool = Modules::scene.poolTerrains.Get();
    const auto* builder = pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    const int segments = builder ? builder->totalObject : 0;
    return 1.0 + segments * static_cast<double>(world.time().fixedDeltaTime()) + 1.2;
}

}  // namespace

int RunWindow(World& world, const CommandLine& line, std::FILE* out, std::FILE* err) {
    const auto started = std::chrono::steady_clock::now();
    ScriptPlayer* player = nullptr;
    if (!StartScriptFile(world, line.script, err, player)) return 2;
    WindowDriver driver(world);
    WindowSettings settings;
    settings.title = Paths::DisplayName();
    settings.width = line.width;
    settings.height = line.height;
    settings.maxFrames = line.frames;
    if (!driver.Open(settings)) {
        Log::Error("no window could be opened; try --headless (or --screenshot DIR for pictures)");
        return 1;
    }
    // The engine's input system goes first so the game's pointer reads this frame's events.
    auto& input = world.System<InputSystem>();
    driver.onEvent = [&](const void* event) {
        if (auto* ui = world.FindSystem<ui::UiSystem>(); ui && FeedSdlTextEvent(*ui, event)) return;
        FeedSdlEvent(input, event, driver.drawableWidth(), driver.drawableHeight());
    };
    driver.onFrameDrawn = [&] {
        // The quit dialog's confirmation ends the session after the frame it was given in.
        if (world.System<AppQuit>().requested()) driver.Quit();
        if (line.seconds > 0 && world.time().timeAsDouble() + kTimeEpsilon >= line.seconds) driver.Quit();
        if (line.exitAtMenu) {
            if (!MenuTakesATap(world)) return;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::fprintf(
                out,
                "{\"menuDrawn\":{\"gameSeconds\":%.3f,\"frames\":%llu,\"prescribedWaitSeconds\":%.3f,"
                "\"secondsSinceMain\":%.3f}}\n",
                world.time().timeAsDouble(), static_cast<unsigned long long>(world.time().frameCount()),
                PrescribedWaitSeconds(world), wall);
            std::fflush(out);
            driver.Quit();
        }
    };
    world.System<PointerInput>().SetScreenSize(driver.drawableWidth(), driver.drawableHeight());
    // Shares and invitations go to the desktop's clipboard and browser.
    SdlShareTarget shareTarget;
    GameServices::Of(world).Provide<IShareTarget>(shareTarget);
    RegisterGameScenes(world);
    world.LoadSceneNow("Loading");
    driver.Run();
    if (player)
        for (const std::string& problem : player->errors())
            std::fprintf(err, "quillrun: %s\n", problem.c_str());
    return player && !player->errors().empty() ? 1 : 0;
}

}  // namespace qr
