// No dead button: every button the player can reach in the main scene (the menu, its dialogs, the pages and
// the run's HUD) changes something when pressed, except the screen-recording buttons, which have no
// behaviour by design. The walk starts from a few situations (the menu, a rich player, free rewards due,
// a run, the pages after a run), presses every usable button it sees, and opens each new screen it finds,
// up to three presses deep. A press counts as live when the world afterwards differs from the same world
// left alone for the same time: the same seed and the same input give the same frames, so only the press
// can make the difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/host/host_settings.h"
#include "game/platform/app_quit.h"
#include "game/platform/browser.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 30;  // after each press: long enough for a dialog to open or close

// The buttons of the screen-recording hooks, which have no behaviour (ButtonRecord, ButtonStopRecord,
// ButtonUploadVideo), and the sheet under an open dialog, which only takes the touches meant for what lies
// under it: by the end of their path.
const char* const kInert[] = {
    "ContainUIMenu/ButShareVideo",
    "MesSaveMeBox/ButtonUpVideo",
    "MesPauseGame/ButtonUpVideo",
    "Dialogs/DialogBlocker",
};

bool Inert(const std::string& path) {
    for (const char* end : kInert) {
        const std::string e = end;
        if (path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

std::string PathOf(const GameObject& object) {
    std::vector<const std::string*> names{&object.name()};
    for (const Transform* t = object.transform()->parent(); t; t = t->parent())
        names.push_back(&t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

using Presses = std::vector<std::string>;

struct Situation {
    const char* name;
    std::function<void(World&, FakeDeviceInfo&)> beforeScene;  // saved values, the clock
    std::function<void(World&)> afterScene;                    // a run, the end of a run
    // Where the walk starts (the screen the situation shows, or buttons to press first) and how many
    // presses deep it goes from there: a situation only adds what the menu's walk cannot reach.
    std::vector<Presses> starts{{}};
    std::size_t depth = 3;
};

void NoSetup(World&) {}

// One fresh game per replay: a store in memory, a fixed clock, the real scenes.
class Game {
  public:
    explicit Game(const Situation& situation) {
        Modules::RestoreInitialValues();
        (void)store.OpenInMemory();
        SaveLoadData::store = &store;
        SaveLoadData::UseDeviceKey(device.id);
        DeviceInfo::Use(&device);
        Browser::Use(&browser);
        device.now = {2025, 6, 3, 12, 0, 0};
        world = std::make_unique<World>(11);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        Modules::scene.listHeroUse = {"Hero001", "Hero002", "Hero003", "Hero004"};
        Modules::scene.listSkisUse = {"Skis001", "Skis002", "Skis003", "Skis004"};
        Modules::profile.gameGuide = "NO";
        Modules::profile.bonusFirst = 1;
        Modules::profile.totalUseGame = 3;
        if (situation.beforeScene) situation.beforeScene(*world, device);
        world->LoadSceneNow("MainGame");
        Step(2);
        if (situation.afterScene) situation.afterScene(*world);
        Step(kSettleFrames);
    }
    ~Game() {
        world.reset();
        Modules::world = nullptr;
        Browser::Use(nullptr);
        DeviceInfo::Use(nullptr);
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    bool Press(const std::string& path) {
        GameObject* object = world->Find(path);
        auto* button = object ? object->GetComponent<ui::Button>() : nullptr;
        const bool pressed = button && button->Click();
        Step(kSettleFrames);
        return pressed;
    }
    // Every button the player could press now.
    std::vector<std::string> UsableButtons() const {
        std::vector<std::string> paths;
        for (const auto& owned : world->objects()) {
            const GameObject& o = *owned;
            if (!o.activeInHierarchy()) continue;
            const auto* button = o.GetComponent<ui::Button>();
            if (button && button->interactable && button->isActiveAndEnabled()) paths.push_back(PathOf(o));
        }
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        return paths;
    }
    // What the player could tell apart: what shows and what it reads, the saved progress, the game's state.
    std::string Fingerprint() const {
        std::string f;
        for (const auto& owned : world->objects()) {
            const GameObject& o = *owned;
            if (!o.activeInHierarchy()) continue;
            f += o.name();
            if (const auto* text = o.GetComponent<ui::Text>()) f += "|" + text->text() + Hex(text->color);
            if (const auto* image = o.GetComponent<ui::Image>())
                f += "|" + image->sprite.str() + Hex(image->color) + std::to_string(image->fillAmount());
            if (const auto* button = o.GetComponent<ui::Button>()) f += button->interactable ? "+" : "-";
            f += ";";
        }
        const PlayerProfile& p = Modules::profile;
        for (int v :
             {p.totalCoin, p.totalKey, p.totalSkis, p.totalHeadStart, p.totalScoreBooster,
              p.levelUpgradePower, p.levelUpgradeMagnet, p.levelUpgradeRocket, p.levelUpgradeXPoint,
              p.levelUpgradeCable, p.levelUpgradeSkis, p.clickRate, static_cast<int>(Modules::run.statusGame),
              browser.opened, world->System<AppQuit>().requested() ? 1 : 0})
            f += std::to_string(v) + ",";
        f += p.codeHeroUse + p.codeSkisUse + std::to_string(p.listHeroUnlock.size()) +
             std::to_string(p.listSkisUnlock.size()) + std::to_string(world->time().timeScale());
        return f;
    }

  private:
    static std::string Hex(Color c) {
        return std::to_string(static_cast<int>(c.r * 255)) + "." +
               std::to_string(static_cast<int>(c.g * 255)) + "." +
               std::to_string(static_cast<int>(c.b * 255)) + "." +
               std::to_string(static_cast<int>(c.a * 255));
    }
    KeyValueStore store;
    FakeDeviceInfo device;
    RecordingBrowser browser;

  public:
    std::unique_ptr<World> world;
};

struct Replay {
    std::string fingerprint;
    std::vector<std::string> buttons;
    bool pressed = true;  // every press of the path found its button
};

Replay Play(const Situation& situation, const Presses& presses) {
    Game game(situation);
    Replay r;
    for (const std::string& p : presses)
        r.pressed = game.Press(p) && r.pressed;
    r.fingerprint = game.Fingerprint();
    r.buttons = game.UsableButtons();
    return r;
}

// The same path and then the same time again with nothing pressed: the baseline a press is compared with.
std::string Baseline(const Situation& situation, const Presses& presses) {
    Game game(situation);
    for (const std::string& p : presses)
        game.Press(p);
    game.Step(kSettleFrames);
    return game.Fingerprint();
}

// Presses of `path` beyond the situation's start it begins with.
std::size_t DepthOf(const Situation& situation, const Presses& path) {
    std::size_t start = 0;
    for (const Presses& s : situation.starts)
        if (s.size() <= path.size() && std::equal(s.begin(), s.end(), path.begin()))
            start = std::max(start, s.size());
    return path.size() - start;
}

struct Walk {
    std::map<std::string, bool> live;  // every button seen, and whether a press of it changed something
    std::set<std::vector<std::string>> screens;
    int replays = 0;

    void Explore(const Situation& situation) {
        // Each screen by the buttons it shows, with the fewest presses it was reached in: reached again
        // in fewer, it is walked again, since its deeper screens are then within reach.
        std::map<std::vector<std::string>, std::size_t> seenHere;
        std::vector<Presses> todo = situation.starts;
        while (!todo.empty()) {
            const Presses path = todo.back();
            todo.pop_back();
            const Replay here = Play(situation, path);
            ++replays;
            if (!here.pressed) continue;
            const std::size_t depth = DepthOf(situation, path);
            auto [seen, first] = seenHere.emplace(here.buttons, depth);
            if (!first && seen->second <= depth) continue;
            seen->second = depth;
            screens.insert(here.buttons);
            // A screen whose every button is known live teaches nothing new in this situation, except
            // through the screens it leads to.
            const bool allKnown = std::all_of(here.buttons.begin(), here.buttons.end(),
                                              [&](const std::string& b) { return live[b]; });
            const std::string still = Baseline(situation, path);
            std::vector<std::string> liveHere, deadHere;
            for (const std::string& button : here.buttons) {
                if (allKnown && DepthOf(situation, path) + 1 >= situation.depth) break;
                Presses next = path;
                next.push_back(button);
                const Replay after = Play(situation, next);
                ++replays;
                const bool changed = after.fingerprint != still;
                live[button] = live[button] || changed;
                (changed ? liveHere : deadHere).push_back(button);
                if (changed && DepthOf(situation, next) < situation.depth && after.buttons != here.buttons)
                    todo.push_back(next);
            }
            // A press that changes nothing here may change something once another button has been pressed
            // (the tab already open, the entry already chosen): try it after each live neighbour.
            for (const std::string& button : deadHere) {
                if (live[button] || Inert(button)) continue;
                for (const std::string& first : liveHere) {
                    Presses before = path;
                    before.push_back(first);
                    Presses then = before;
                    then.push_back(button);
                    const bool changed = Play(situation, then).fingerprint != Baseline(situation, before);
                    replays += 2;
                    if (changed) {
                        live[button] = true;
                        break;
                    }
                }
            }
        }
    }
};

TEST(NoDeadButton, EveryReachableButtonChangesSomethingButTheRecordingOnes) {
    HostSettings& host = HostSettings::Current();
    const HostSettings saved = host;
    host.videoSeconds = 1;
    auto rewardsDue = [](World&, FakeDeviceInfo& device) {
        device.now = {2025, 6, 3, 11, 0, 0};
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
        device.now = {2025, 6, 3, 12, 0, 0};
    };
    auto rich = [](World&, FakeDeviceInfo&) {
        Modules::profile.totalCoin = 1000000;
        Modules::profile.totalKey = 50;
    };
    auto endRun = [](float score, int coins, int boxes) {
        return [=](World&) {
            Modules::run.statusGame = StatusGame::over;
            Modules::run.scorePlayer = score;
            Modules::run.coinPlayer = coins;
            Modules::run.totalMysteryBox = boxes;
            Modules::Service<IRunEnd>().HandleGameOver();
        };
    };
    const Situation situations[] = {
        {"the menu", nullptr, NoSetup},
        {"free rewards due",
         rewardsDue,
         NoSetup,
         {{"Canvas/ContainUIMenu/ButtonSkisMenu"}, {"Canvas/ContainUIMenu/ButtonKeyMenu"}},
         1},
        {"a rich player",
         rich,
         NoSetup,
         {{"Canvas/ContainUIMenu/ButtonShop"}, {"Canvas/ContainUIMenu/ButtonHero"}},
         2},
        {"a run with consumables",
         [](World&, FakeDeviceInfo&) {
             Modules::profile.totalHeadStart = 2;
             Modules::profile.totalScoreBooster = 2;
         },
         [](World& w) {
             w.Find("MainCamera")->GetComponent<PageMainGame>()->ClickPlayGame(false);
             for (int i = 0; i < 150; ++i)
                 w.Step(kFrame);
         },
         {{}},
         2},
        {"a crash without keys, the first-run bonus still due",
         [](World&, FakeDeviceInfo&) { Modules::profile.totalKey = 0; },
         [](World& w) {
             w.Find("MainCamera")->GetComponent<PageMainGame>()->ClickPlayGame(false);
             for (int i = 0; i < 150; ++i)
                 w.Step(kFrame);
             Modules::profile.bonusFirst = 0;
             Modules::run.statusGame = StatusGame::over;
             Modules::Service<IRunEnd>().OpenSaveMeBox();
         },
         {{}},
         2},
        {"a new best", nullptr, endRun(500, 30, 0), {{}}, 1},
        {"the results of a run", nullptr, endRun(50, 40, 0), {{}}, 1},
        {"two boxes after a run", nullptr, endRun(50, 40, 2), {{}}, 1},
    };
    Walk walk;
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        walk.Explore(s);
    }
    host = saved;
    std::vector<std::string> dead;
    for (const auto& [button, live] : walk.live)
        if (!live && !Inert(button)) dead.push_back(button);
    for (const std::string& button : dead)
        ADD_FAILURE() << "pressing " << button << " changes nothing";
    EXPECT_GT(walk.live.size(), 60u) << "the walk reached the pages";
    std::printf("%zu buttons on %zu screens, %d replays\n", walk.live.size(), walk.screens.size(),
                walk.replays);
    if (std::getenv("QUILLRUN_LIST_BUTTONS"))
        for (const auto& [button, live] : walk.live)
            std::printf("  %s%s\n", button.c_str(), live ? "" : "  (inert)");
    // The walk reached every inert button, so the list names buttons that exist.
    for (const char* end : kInert) {
        const std::string e = end;
        bool seen = false;
        for (const auto& [button, live] : walk.live)
            seen = seen ||
                   (button.size() >= e.size() && button.compare(button.size() - e.size(), e.size(), e) == 0);
        EXPECT_TRUE(seen) << end;
    }
}

}  // namespace
}  // namespace qr
