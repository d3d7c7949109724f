// ui_screenshot: loads the main scene, puts its canvas into the states a player sees (menu, the run's HUD
// with timer panels and consumable buttons, the tutorial, save-me, pause, the resume countdown, the banners,
// the reward panel, the cracked glass), draws each offscreen and writes one PNG per state. Prints the draw
// counts of each shot as JSON.
//
//   ui_screenshot [--out DIR]   (default /tmp/quillrun-ui)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/io/paths.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/state/modules.h"
#include "scenes/game_scenes.h"

namespace {

// Timer panels stand two to a row: slots 0 and 1 share the first row.
int RowOf(int slot) {
    // Integer division pairs the slots: 1 gives row 0, while 2 and 3 both give row 1.
    return slot / 2;
}

// False means the image could not be encoded or the stream failed; the caller prints the message
// for both.
bool WritePng(const qr::Image& image, const std::filesystem::path& path) {
    auto png = qr::EncodePng(image);
    if (!png) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.Value().data()),
               static_cast<std::streamsize>(png.Value().size()));
    return static_cast<bool>(file);
}

// Linear search where the first object with the name wins, so duplicates depend on the world's
// object order. Destroyed objects that are still listed are skipped, but active state is not
// tested, which lets Show reach a panel that is switched off. The world keeps ownership of the
// result; null means no match.
qr::GameObject* Find(qr::World& world, const char* name) {
    for (const auto& o : world.objects())
        if (o->name() == name && !o->isDestroyed()) return o.get();
    return nullptr;
}

// A name that is not found is silently ignored, here and in SetText and Fill, so a renamed scene
// object shows up only as a wrong picture.
void Show(qr::World& world, const char* name, bool on) {
    if (qr::GameObject* o = Find(world, name)) o->SetActive(on);
}

// The Text component must sit on the named object itself; its children are not searched.
void SetText(qr::World& world, const char* name, const char* text) {
    if (qr::GameObject* o = Find(world, name))
        if (auto* t = o->GetComponent<qr::ui::Text>()) t->SetText(text);
}

void Fill(qr::World& world, const char* name, float amount) {
    if (qr::GameObject* o = Find(world, name))
        if (auto* i = o->GetComponent<qr::ui::Image>()) i->SetFillAmount(amount);
}

// One picture to take. setUp runs once, after the scene has loaded and run a few frames, and
// before time is stopped for the capture.
struct Shot {
    const char* name;
    int width, height;
    std::function<void(qr::World&)> setUp;
};

// Base state for every shot except the menu. The other set-ups call it first and then change what
// they need, so whatever it shows or writes can be overridden afterwards.
void Hud(qr::World& w) {
    Show(w, "ContainUIMenu", false);
    Show(w, "ContainUIPlay", true);
    SetText(w, "TextScorePlay", "0012480");
    SetText(w, "TextCoinPlay", "356");
    SetText(w, "TextXPointPlay", "x4");
    SetText(w, "TextHighScore", "2160");
    Show(w, "PanelHighScoreNow", true);
    // TextHighScore is looked up a second time, now as a child of the panel. The lookup above
    // takes the first match in the whole world, so going through the panel makes sure its own
    // label gets the caption.
    if (qr::GameObject* p = Find(w, "PanelHighScoreNow"))
        if (auto* t = p->transform()->Find("TextHighScore"))
            t->gameObject()->GetComponent<qr::ui::Text>()->SetText("HIGH SCORE");
    // These counts are static, not part of the World, so they are not tied to one shot's lifetime.
    // The menu shot comes first in the list and is drawn before they are set here.
    qr::Modules::profile.totalHeadStart = 2;
    qr::Modules::profile.totalScoreBooster = 3;
    qr::Modules::profile.totalSkis = 4;
    if (qr::GameObject* buy = Find(w, "ContainButtonBuy")) {
        // Adds buttons only when the container is empty, so any the scene has already placed are
        // not doubled.
        if (buy->transform()->childCount() == 0) {
            for (int i = 0; i < 2; ++i) {
                qr::GameObject* b = w.Instantiate("PanelShowBuyItems", buy->transform());
                b->transform()->SetLocalPosition({0, 120.0f * static_cast<float>(i), 0});
                if (auto* icon = b->transform()->Find("Icon"))
                    icon->gameObject()->GetComponent<qr::ui::Image>()->sprite =
                        i == 0 ? "IconHeadStart" : "IconScoreBooster";
                if (auto* n = b->transform()->Find("Number"))
                    n->gameObject()->GetComponent<qr::ui::Text>()->SetText(i == 0 ? "2" : "3");
                if (i == 0)
                    if (auto* lock = b->transform()->Find("IconLock")) {
                        // Two separate switches: the lock's own image is enabled as a component,
                        // while its child objects are activated one by one.
                        lock->gameObject()->GetComponent<qr::ui::Image>()->SetEnabled(true);
                        for (qr::Transform* part : lock->children())
                            part->gameObject()->SetActive(true);
                    }
            }
        }
    }
    if (qr::GameObject* items = Find(w, "ContainMesItems")) {
        if (items->transform()->childCount() == 0) {
            const char* icons[] = {"IconMagnet", "IconMultiplier", "IconSneaker"};
            for (int slot = 0; slot < 3; ++slot) {
                const bool left = slot % 2 == 0;
                // As the shared state places them: right column from slot 1, left from slot 0.
                const int s = slot + 1;
                // With s running 1, 2, 3 the panels land right, left, right, at x 250, -490, 250
                // and y 0, 60, 60.
                qr::GameObject* p = w.Instantiate(
                    s % 2 == 0 ? "PanelShowEatItemsLeft" : "PanelShowEatItemsRight",
                    qr::Vec3{s % 2 == 0 ? -490.0f : 250.0f, 60.0f * static_cast<float>(RowOf(s)), 0},
                    qr::Quat::Identity());
                (void)left;
                p->transform()->SetParent(items->transform(), false);
                if (auto* icon = p->transform()->Find("Icon"))
                    icon->gameObject()->GetComponent<qr::ui::Image>()->sprite = icons[slot];
                // The rings are filled to 0.8, 0.55 and 0.3, so each timer looks further run down
                // than the one before.
                if (auto* ring = p->transform()->Find("RunTime"))
                    ring->gameObject()->GetComponent<qr::ui::Image>()->SetFillAmount(
                        0.8f - 0.25f * static_cast<float>(slot));
            }
        }
    }
}

}  // namespace

// Returns 2 for bad arguments, including --out with no directory after it, and 1 at the first shot
// that fails. Such a failure ends the run before the closing bracket, so the JSON on stdout is
// complete only when the result is 0.
int main(int argc, char** argv) {
    std::filesystem::path out = "/tmp/quillrun-ui";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::fprintf(stderr, "usage: ui_screenshot [--out DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    // Passing an error code keeps this from throwing; a directory that already exists is not an
    // error.
    std::filesystem::create_directories(out, ec);
    // Set once, before any scene is registered or loaded. The path comes from the QR_SOURCE_DIR
    // macro of the build, not from an option.
    qr::Paths::SetAssetsDir(std::filesystem::path(QR_SOURCE_DIR) / "assets");

    const std::vector<Shot> shots = {
        {"menu", 480, 800, [](qr::World&) {}},
        {"hud", 480, 800, Hud},
        {"hud_wide", 960, 800, Hud},
        {"hud_tall", 480, 1040, Hud},
        {"tutorial", 480, 800,
         [](qr::World& w) {
             Hud(w);
             // Has to follow Hud, which has just switched this panel on.
             Show(w, "PanelHighScoreNow", false);
             Show(w, "PanelGameGuide", true);
             SetText(w, "TextGuide", "Swipe left");
             if (qr::GameObject* a = Find(w, "ArrowGuide")) a->transform()->SetLocalEulerAngles({0, 0, 180});
         }},
        {"save_me", 480, 800,
         [](qr::World& w) {
             Hud(w);
             Show(w, "MesSaveMeBox", true);
             Fill(w, "IconCooldown", 0.62f);
             SetText(w, "TextKey", "2");
             SetText(w, "TotalTextKey", "5");
             SetText(w, "TextButUpVideo", "FREE WITH VIDEO");
             Show(w, "PanelCrackGlass", true);
         }},
        {"pause", 480, 800,
         [](qr::World& w) {
             Hud(w);
             Show(w, "MesPauseGame", true);
         }},
        {"countdown", 480, 800,
         [](qr::World& w) {
             Hud(w);
             Show(w, "MesCountTime", true);
             Show(w, "TextCount", true);
             SetText(w, "TextCount", "2");
         }},
        {"bonus_road", 480, 800,
         [](qr::World& w) {
             Hud(w);
             Show(w, "PanelTextEffectBonus", true);
         }},
        {"win_lose", 480, 800,
         [](qr::World& w) {
             Hud(w);
             Show(w, "PanelTextEffectWinLose", true);
             SetText(w, "TextMain", "YOU WIN");
             SetText(w, "TextTitle", "Race bonus");
             SetText(w, "TextBonus", "+6000 coins");
         }},
        {"reward", 480, 800,
         [](qr::World& w) {
             Hud(w);
             Show(w, "PanelBonus", true);
             SetText(w, "TextAmount", "x200");
             // Searches inside the panel because Icon is not a unique name: the buy buttons and
             // timer panels that Hud creates have children called that too, and a world-wide Find
             // could return one of them.
             if (qr::GameObject* b = Find(w, "PanelBonus"))
                 if (auto* i = b->transform()->FindDeep("Icon"))
                     i->gameObject()->GetComponent<qr::ui::Image>()->sprite = "IconCoin";
         }},
    };

    std::printf("[\n");
    bool first = true;
    for (const Shot& shot : shots) {
        // Each shot gets its own world and window, so objects changed by one set-up do not appear
        // in the next picture.
        qr::World world(7);
        qr::WindowDriver driver(world);
        qr::WindowSettings settings;
        settings.width = shot.width;
        settings.height = shot.height;
        settings.offscreen = true;
        settings.vsync = false;
        if (!driver.Open(settings)) {
            std::fprintf(stderr, "ui_screenshot: no GL context could be made offscreen\n");
            return 1;
        }
        qr::RegisterGameScenes(world);
        world.LoadSceneNow("MainGame");
        // These frames run at normal speed before setUp, so what the scene does in its first
        // frames cannot overwrite the values set by hand.
        for (int i = 0; i < 3; ++i)
            driver.Frame(1.0f / 60.0f);
        shot.setUp(world);
        // Stop the animations and timers from moving the picture on: the state is set by hand.
        world.time().SetTimeScale(0);
        qr::Image picture;
        bool captured = false;
        auto& render = world.System<qr::RenderSystem>();
        // Installed only now, so the warm-up frames are not read back. Each of the three frames
        // below overwrites the picture and the last one is saved.
        driver.onFrameDrawn = [&] { captured = render.ReadPixels(picture); };
        for (int i = 0; i < 3; ++i)
            driver.Frame(1.0f / 60.0f);
        const std::filesystem::path file = out / (std::string(shot.name) + ".png");
        // captured is still false if the callback never ran, so an empty picture is not written.
        if (!captured || !WritePng(picture, file)) {
            std::fprintf(stderr, "ui_screenshot: no picture for %s\n", shot.name);
            return 1;
        }
        // Read after the last frame. Both references point into systems of this shot's world, so
        // they must not be kept beyond this pass of the loop.
        const qr::RenderStats& stats = render.stats();
        const qr::ui::UiStats& ui = world.System<qr::ui::UiSystem>().stats();
        std::printf(
            "%s  "
            "{\"shot\":\"%s\",\"file\":\"%s\",\"drawCalls\":%u,\"uiBatches\":%u,\"uiQuads\":%u,\"uiWidgets\":"
            "%u}",
            first ? "" : ",\n", shot.name, file.c_str(), stats.drawCalls, ui.batches, ui.quads, ui.widgets);
        first = false;
    }
    std::printf("\n]\n");
    return 0;
}
