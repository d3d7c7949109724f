#include "scenes/pages/menu_buttons.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/page_main_game.h"
#include "scenes/pages/page_kit.h"
#include "scenes/ui_builder.h"

namespace qr::pages {
namespace {

void Bind(GameObject& menu, std::string_view name, std::function<void()> onClick) {
    Transform* t = menu.transform()->FindDeep(name);
    if (!t) return;
    if (auto* button = t->gameObject()->GetComponent<ui::Button>()) {
        button->RemoveAllListeners();
        button->AddListener(std::move(onClick));
    }
}

std::function<void()> On(PageMainGame& page, void (PageMainGame::*handler)()) {
    return Call(&page, handler);
}

}  // namespace

void WireMenuButtons(World& w, GameObject& menu, PageMainGame& page) {
    Bind(menu, "ButtonShop", On(page, &PageMainGame::ButtonShopClick));
    Bind(menu, "ButtonHero", On(page, &PageMainGame::ButtonHeroClick));
    Bind(menu, "ButtonRanking", On(page, &PageMainGame::ButtonRankingClick));
    Bind(menu, "ButtonOnline", On(page, &PageMainGame::ButtonOnlineClick));
    Bind(menu, "ButtonMissions", On(page, &PageMainGame::ButtonMissionsClick));
    Bind(menu, "ButtonChallenge", On(page, &PageMainGame::ButtonChallengeClick));
    // The screen-recording upload (ButShareVideo) has no behaviour in the game, so it keeps no listener: a
    // script that presses it is told that nothing answered.

    // The counters of hoverboards and keys open their free-reward boxes; a plus says so.
    struct Counter {
        const char* name;
        float x;
        void (PageMainGame::*handler)();
    };
    for (const Counter& c : {Counter{"ButtonSkisMenu", 76, &PageMainGame::ButtonSkisMenuClick},
                             Counter{"ButtonKeyMenu", 196, &PageMainGame::ButtonKeyMenuClick}}) {
        ui::Button* button = scene::Button(w, c.name, &menu, On(page, c.handler));
        scene::Place(button->gameObject(), {0, 1}, {c.x, -42}, {108, 44});
        button->GetComponent<ui::Image>()->color = Color::Clear();
        Picture(w, button->gameObject(), "Plus", "IconPlus", {1, 0.5f}, {-2, 0}, {26, 26}, kGreen);
    }
}

}  // namespace qr::pages
