// The pages after a run: the new-best page (the character walks in while the best score counts up) and the
// results page (the run's score and coins, the double-coins offer, the character, the score lists).
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/page_achievement.h"
#include "game/core/page_high_score.h"
#include "game/core/text_loading.h"
#include "game/services/leaderboard_list.h"
#include "scenes/leaderboard_lists.h"
#include "scenes/pages/page_kit.h"
#include "scenes/pages/pages.h"
#include "scenes/ui_builder.h"

namespace qr::pages {
namespace {

constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kMiddle{0.5f, 0.5f};

ui::Text* CaptionOf(ui::Button* button) {
    return button->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>();
}

// A list area of the results page with its loading panel ("Loading..." with moving dots).
constexpr float kListsWidth = 456;

GameObject* ListArea(World& w, GameObject* lists, const char* name, GameObject*& loading) {
    GameObject* area = scene::Object(w, name, lists);
    // Under the tabs, as wide as a list's rows and centred (a list block fills its area).
    const float side = (kListsWidth - leaderboard_scene::kListRowWidth) / 2;
    scene::Fill(area, side, 0, side, 52);
    loading = scene::Object(w, "PanelLoading", area);
    scene::Fill(loading);
    ui::Text* text =
        Label(w, loading, "TextLoading", "Loading", kMiddle, {0, 0}, {300, 40}, 22, Color(1, 1, 1, 0.8f));
    auto* dots = loading->AddComponent<TextLoading>();
    dots->textLoading = text;
    return area;
}

}  // namespace

void BuildHighScorePage(World& w, GameObject& container) {
    constexpr float kFloorY = -190;
    PageFrame frame = BuildPageFrame(w, container, {kPageSpacing * 3, 0, 0}, Color::Hex(0x8E5CFF),
                                     Color::Hex(0x25174A), true, -kFloorY * PageFrame::UnitsPerCanvasUnit());
    auto* page = frame.mainCamera->AddComponent<PageHighScore>();
    GameObject* canvas = frame.canvas;
    // The whole page is the tap to go on.
    ui::Button* tap =
        scene::Button(w, "ButtonTapToContinue", canvas, Call(page, &PageHighScore::TapToContinue));
    scene::Fill(tap->gameObject());
    tap->GetComponent<ui::Image>()->color = Color::Clear();
    page->textTitleHighScore =
        Label(w, canvas, "TextTitleHighScore", "NEW HIGH SCORE", kTop, {0, -120}, {460, 60}, 44, kGold);
    page->textHighScore = Label(w, canvas, "TextHighScore", "0", kTop, {0, -196}, {460, 80}, 64);
    page->textTapToContinue =
        Label(w, canvas, "TextTapToContinue", "Tap to continue", {0.5f, 0}, {0, 120}, {400, 40}, 26);
    Picture(w, canvas, "Glow", "RadialGlow", kTop, {0, -160}, {440, 200}, Color(1, 0.85f, 0.4f, 0.35f))
        ->transform()
        ->SetSiblingIndex(1);
    page->stage = frame.stage;
    page->pointBeginHero = {frame.StagePointFor({-330, kFloorY}).x, 0, 0};
    page->pointShowHero = {0, 0, 0};
    page->angleBeginHero = {0, 90, 0};
    page->scaleHero = {1.0f, 1.0f, 1.0f};
    page->speedMove = 2.6f;
}

void BuildResultsPage(World& w, GameObject& container) {
    constexpr float kFloorY = -80;
    PageFrame frame = BuildPageFrame(w, container, {kPageSpacing * 4, 0, 0}, Color::Hex(0x2F8F83),
                                     Color::Hex(0x0E2A33), true, -kFloorY * PageFrame::UnitsPerCanvasUnit());
    auto* page = frame.mainCamera->AddComponent<PageAchievement>();
    GameObject* canvas = frame.canvas;
    CounterBar bar = BuildCounterBar(w, canvas, false);
    page->textCoin = bar.coins;
    page->textKey = bar.keys;

    // The run (or, from a menu, the best score and the coins).
    GameObject* card = scene::Object(w, "ScoreCard", canvas);
    scene::Place(card, kTop, {0, -138}, {456, 112});
    card->AddComponent<ui::Image>()->sprite = "RoundedRect";
    card->GetComponent<ui::Image>()->color = kPanel;
    ui::Text* scoreCaption = Label(w, card, "TextScore", "SCORE", {0, 1}, {90, -24}, {150, 30}, 20, kGold);
    page->captions.push_back({scoreCaption, "topScore", 'A'});
    page->textHighScore = Label(w, card, "TextHighScore", "0", {0, 0.5f}, {130, -14}, {240, 60}, 46);
    Picture(w, card, "IconCoin", "IconCoin", {1, 0.5f}, {-156, 0}, {40, 40});
    page->textHighCoin = Label(w, card, "TextHighCoin", "0", {1, 0.5f}, {-76, 0}, {120, 50}, 34, kGold);

    // The player's best and name, and the double-coins offer, right of the character.
    GameObject* best = scene::Object(w, "BestCard", canvas);
    scene::Place(best, kMiddle, {118, 150}, {220, 96});
    best->AddComponent<ui::Image>()->sprite = "RoundedRect";
    best->GetComponent<ui::Image>()->color = kPanel;
    ui::Text* bestCaption = Label(w, best, "TextBest", "HIGH SCORE", kTop, {0, -18}, {200, 26}, 18, kGold);
    page->captions.push_back({bestCaption, "playHighScore", 'A'});
    page->fbScore = Label(w, best, "FBScore", "0", kMiddle, {0, -4}, {200, 36}, 30);
    page->fbName = Label(w, best, "FBName", "", {0.5f, 0}, {0, 16}, {200, 24}, 16, Color(1, 1, 1, 0.8f), 'B');
    ui::Button* doubleCoin =
        PillButton(w, canvas, "ButtonDoubleCoin", "Double coins", kMiddle, {118, 66}, {220, 58},
                   Color::White(), Call(page, &PageAchievement::DoubleCoins), "IconVideo");
    page->doubleCoin = doubleCoin;
    page->doubleCoinImage = doubleCoin->GetComponent<ui::Image>();
    page->doubleCoinText = CaptionOf(doubleCoin);
    page->doubleCoinText->wrap = true;  // two lines beside the video icon where the words are long
    page->doubleCoinText->shadowColor = Color::Clear();
    doubleCoin->transform()->Find("Icon")->gameObject()->GetComponent<ui::Image>()->color = kPurple;
    page->colorBlinkCoinA = Color::Hex(0xFFFFFF);
    page->colorBlinkCoinB = kGreen;
    page->colorBlinkTextA = Color::Hex(0x14203B);
    page->colorBlinkTextB = Color::White();
    page->captions.push_back({page->doubleCoinText, "topDoubleCoin", 'A'});

    // The score lists, by tab.
    GameObject* lists = scene::Object(w, "Lists", canvas);
    scene::Place(lists, kMiddle, {0, -190}, {kListsWidth, 210});
    lists->AddComponent<ui::Image>()->sprite = "RoundedRect";
    lists->GetComponent<ui::Image>()->color = kPanel;
    struct Tab {
        const char* name;
        const char* key;
        void (PageAchievement::*click)();
    };
    const Tab tabs[] = {
        {"ButtonTopFacebook", "topTopFriend", &PageAchievement::ButtonTopFacebookClick},
        {"ButtonTopCountry", "topTopCountry", &PageAchievement::ButtonTopCountryClick},
        {"ButtonTopWorld", "topTopWorld", &PageAchievement::ButtonTopWorldClick},
        {"ButtonTopMultiplayer", "topTopMultiplayer", &PageAchievement::ButtonTopMultiplayerClick}};
    for (int i = 0; i < 4; ++i) {
        ui::Button* tab = PillButton(w, lists, tabs[i].name, tabs[i].key, kTop,
                                     {-171.0f + 114.0f * static_cast<float>(i), -26}, {108, 38}, kPanelLight,
                                     Call(page, tabs[i].click));
        ui::Text* caption = CaptionOf(tab);
        caption->fontSize = 13;
        caption->wrap = true;  // two short lines where a language's name of the list is long
        page->captions.push_back({caption, tabs[i].key, 'A'});
        page->tabs.push_back(tab->GetComponent<ui::Image>());
    }
    GameObject* loadingA = nullptr;
    GameObject* loadingB = nullptr;
    GameObject* loadingC = nullptr;
    GameObject* loadingD = nullptr;
    page->parentListFriend = ListArea(w, lists, "ParentListFriend", loadingA);
    page->parentListCountry = ListArea(w, lists, "ParentListCountry", loadingC);
    page->parentListWorld = ListArea(w, lists, "ParentListWorld", loadingB);
    page->parentListMultiplayer = ListArea(w, lists, "ParentListMultiplayer", loadingD);
    page->panelLoadingA = loadingA;
    page->panelLoadingB = loadingB;
    page->panelLoadingC = loadingC;
    page->panelLoadingD = loadingD;
    // The score lists fill their tabs from the score server once the page has posted the best score; the
    // world list loads with the others (it is the one a player opens to see where they stand).
    auto scoreList = [](GameObject& area, GameObject& loading, ScoreList which) {
        auto* list = area.AddComponent<LeaderboardList>();
        list->list = which;
        list->blockTemplate = leaderboard_scene::kListBlock;
        list->rowTemplate = leaderboard_scene::kListRow;
        list->rowHeight = leaderboard_scene::kRowHeight;
        list->panelLoading = &loading;
        return list;
    };
    auto* poller = frame.mainCamera->AddComponent<LeaderboardPoller>();
    poller->listCountry = scoreList(*page->parentListCountry, *loadingC, ScoreList::country);
    poller->listWorld = scoreList(*page->parentListWorld, *loadingB, ScoreList::world);
    poller->listMultiplayer = scoreList(*page->parentListMultiplayer, *loadingD, ScoreList::multiplayer);
    poller->loadWorld = true;
    page->leaderboards = poller;
    for (GameObject* area :
         {page->parentListFriend.Get(), page->parentListWorld.Get(), page->parentListMultiplayer.Get()})
        area->SetActive(false);
    // The friends tab: the social log-in while the player has no profile (the list itself is the social
    // side's, scenes/social_boxes.cpp).
    GameObject* login = scene::Object(w, "PanelFBLogin", page->parentListFriend.Get());
    scene::Fill(login);
    ui::Button* loginButton = PillButton(w, login, "ButtonLoginFacebook", "FACEBOOK LOG IN", kMiddle, {0, 24},
                                         {260, 50}, kBlue, Call(page, &PageAchievement::ButtonLoginFacebook));
    page->captions.push_back({CaptionOf(loginButton), "topLoginFacebook", 'A'});
    ui::Text* why = Label(w, login, "TextNotice", "", kMiddle, {0, -36}, {400, 56}, 16, kGold, 'B');
    why->wrap = true;
    page->captions.push_back({why, "socialLogInFirst", 'B'});
    page->panelFBLogin = login;

    page->stage = frame.stage;
    page->pointShowHero = {frame.StagePointFor({-118, kFloorY}).x, 0, 0};
    page->scaleShowHero = {0.8f, 0.8f, 0.8f};

    NavigationRow nav = BuildNavigationRow(w, canvas, Call(page, &PageAchievement::ButtonGoHomeClick),
                                           Call(page, &PageAchievement::ButtonPlayClick), "ButtonShop",
                                           "IconShop", Call(page, &PageAchievement::ButtonShopClick));
    page->captions.push_back({nav.playText, "menuPlay", 'A'});
}

}  // namespace qr::pages
