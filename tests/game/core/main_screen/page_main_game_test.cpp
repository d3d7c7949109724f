// The main screen in the real main scene: touches through the pointer seam, the tap-to-play sequence, the
// reset, the back key, the menu counters, the consumable buttons and the rival panel wait.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/platform/pointer_input.h"
#include "game/runner/camera_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "scenes/game_scenes.h"
#include "scenes/stand_ins.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

class MainScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { Load(480, 800); }
    void TearDown() override {
        world.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }

    void Load(int width, int height, int sensitivity = 50) {
        world.reset();
        Modules::RestoreInitialValues();
        Modules::settings.valueSensitivity = sensitivity;
        world = std::make_unique<World>(7);
        Modules::world = world.get();
        input().SetScreenSize(width, height);
        RegisterGameScenes(*world);
        RegisterStandInHeroTemplate(*world);  // these tests check the main screen, not the runner
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        Step();  // Start: the first reset
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
    }

    PointerInput& input() { return world->System<PointerInput>(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
    StandInHero* hero() { return static_cast<StandInHero*>(page->hero()); }

    void Tap(Vec2 p) {
        input().PointerDown(p);
        Step();
        input().PointerUp(p);
        Step();
    }
    void Drag(Vec2 from, Vec2 to) {
        input().PointerDown(from);
        Step();
        input().PointerMove(to);
        Step();
        input().PointerUp(to);
        Step();
    }
    // Menu → tap → transition → intro → play.
    void StartRun() {
        Tap({240, 400});
        Seconds(2.0f);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    }
    int Moves() {
        StandInHero* h = hero();
        return h->moveLeftCount + h->moveRightCount + h->moveUpCount + h->moveDownCount;
    }

    std::unique_ptr<World> world;
    PageMainGame* page = nullptr;
};

TEST_F(MainScreenTest, SwipeThresholdsScaleWithTheScreen) {
    struct Case {
        int width, height;
        Vec2 drag;
        const char* expected;  // "", "left", "right", "up", "down"
    };
    const Case cases[] = {
        {480, 800, {50, 0}, ""},         {480, 800, {51, 0}, "right"},     {480, 800, {0, -51}, "up"},
        {480, 800, {0, 50}, ""},         {1080, 1920, {112, 0}, ""},       {1080, 1920, {113, 0}, "right"},
        {1080, 1920, {-113, 0}, "left"}, {1080, 1920, {0, 120}, ""},       {1080, 1920, {0, 121}, "down"},
        {1080, 1920, {0, -121}, "up"},   {1080, 1920, {200, 200}, "down"},  // equal dx and dy: vertical
        {1080, 1920, {113, 119}, ""},  // vertical by dy but under the vertical threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " drag " << c.drag.x << "," << c.drag.y);
        Load(c.width, c.height);
        StartRun();
        const int left = hero()->moveLeftCount, right = hero()->moveRightCount, up = hero()->moveUpCount,
                  down = hero()->moveDownCount;
        const Vec2 start{static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 2};
        Drag(start, start + c.drag);
        const std::string got = hero()->moveLeftCount > left     ? "left"
                                : hero()->moveRightCount > right ? "right"
                                : hero()->moveUpCount > up       ? "up"
                                : hero()->moveDownCount > down   ? "down"
                                                                 : "";
        EXPECT_EQ(got, c.expected);
        if (*c.expected) {
            EXPECT_TRUE(hero()->lastCheckMoreMove) << "the first swipe of a touch passes true";
        }
    }
}

TEST_F(MainScreenTest, SensitivityMovesTheThresholds) {
    const struct {
        int sensitivity;
        float threshold;
    } cases[] = {{60, 48}, {47, 51}, {53, 49}, {50, 50}, {100, 40}, {0, 60}};
    for (const auto& c : cases) {
        Load(480, 800, c.sensitivity);
        EXPECT_EQ(page->minSwipeDistX, c.threshold) << c.sensitivity;
        EXPECT_EQ(page->minSwipeDistY, c.threshold) << c.sensitivity;
        EXPECT_EQ(page->originSwipeDistX, 50);
    }
}

TEST_F(MainScreenTest, OneTouchMakesAtMostOneSwipe) {
    StartRun();
    input().PointerDown({240, 400});
    Step();
    input().PointerMove({340, 400});
    Step();
    EXPECT_EQ(hero()->moveRightCount, 1);
    input().PointerMove({440, 400});  // further and held still: still one swipe
    Step(10);
    EXPECT_EQ(Moves(), 1);
    input().PointerUp({440, 400});
    Step();
    Drag({240, 400}, {100, 400});
    EXPECT_EQ(hero()->moveLeftCount, 1);
    EXPECT_TRUE(hero()->lastCheckMoreMove) << "a new touch starts with an empty oldSwipe";
}

TEST_F(MainScreenTest, DoubleTapNeedsTwoTapsCloseInTimeAndPlace) {
    Load(1080, 1920);
    StartRun();
    const Vec2 p{540, 960};
    // 22 pixels apart within 0.1 s: a double tap (radius 1080 / 480 × 10 = 22.5).
    Tap(p);
    Seconds(0.1f);
    Tap(p + Vec2{22, 0});
    EXPECT_EQ(hero()->useSkisCount, 1);
    EXPECT_EQ(page->oldTap, (Vec2{-1000, -1000}));
    // A third tap right after does not make another.
    Tap(p);
    EXPECT_EQ(hero()->useSkisCount, 1);
    Seconds(0.5f);
    // 23 pixels apart: two single taps.
    Tap(p);
    Tap(p + Vec2{23, 0});
    EXPECT_EQ(hero()->useSkisCount, 1);
    Seconds(0.5f);
    // 0.3 s apart: the first tap's mark has been cleared.
    Tap(p);
    Seconds(0.3f);
    Tap(p);
    EXPECT_EQ(hero()->useSkisCount, 1);
}

TEST_F(MainScreenTest, TouchesWhilePausedAreDropped) {
    StartRun();
    // A touch that begins before the pause and moves during it.
    input().PointerDown({240, 400});
    Step();
    world->time().SetTimeScale(0);
    input().PointerMove({400, 400});
    Step(3);
    EXPECT_FALSE(page->firstSwipe);
    // A whole swipe while paused.
    input().PointerUp({400, 400});
    Step();
    Drag({240, 400}, {240, 100});
    EXPECT_EQ(Moves(), 0);
    world->time().SetTimeScale(1);
    Drag({240, 400}, {240, 100});
    EXPECT_EQ(hero()->moveUpCount, 1);
}

TEST_F(MainScreenTest, TapToPlayRunsTransitionIntroThenPlay) {
    ASSERT_EQ(Modules::run.statusGame, StatusGame::menu);
    GameObject* hud = page->containUIPlay.Get();
    GameObject* menu = page->containUIMenu.Get();
    const Vec3 menuPlace = hero()->transform()->position();
    Tap({240, 400});
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu) << "the transition runs first";
    double startAt = -1, playAt = -1;
    for (int i = 0; i < 240 && playAt < 0; ++i) {
        Step();
        if (startAt < 0 && Modules::run.statusGame == StatusGame::start) {
            startAt = world->time().timeAsDouble();
            EXPECT_FALSE(hud->activeSelf());
            EXPECT_NE(hero()->transform()->position(), menuPlace) << "the hero jumps to its surprised spot";
        }
        if (Modules::run.statusGame == StatusGame::play) playAt = world->time().timeAsDouble();
    }
    ASSERT_GT(startAt, 0);
    ASSERT_GT(playAt, 0);
    EXPECT_FLOAT_EQ(page->timeAniStart, 1.0f) << "the surprised clip's play time";
    EXPECT_NEAR(playAt - startAt, page->timeAniStart, 2.5 * kFrame);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(hero()->transform()->position(), menuPlace) << "the intro ends exactly at the start mark";
    EXPECT_EQ(hero()->onlyShowMenu, 0);
    EXPECT_EQ(hero()->restartCount, 1);
    EXPECT_TRUE(page->enemy()) << "the chaser of the run was made";
    // The police car goes 5 s after the intro began.
    ASSERT_TRUE(page->carPolice);
    Seconds(3.8f);
    EXPECT_TRUE(page->carPolice->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(page->carPolice->activeSelf());
}

TEST_F(MainScreenTest, TutorialRunShowsTheGuideOtherwiseMissions) {
    Modules::profile.gameGuide = "YES";
    StartRun();
    EXPECT_TRUE(page->panelGameGuide->activeSelf());
    EXPECT_EQ(Modules::run.distanceEnemy, 2);
    EXPECT_FALSE(Modules::run.allowUseHoverbike);

    Load(480, 800);
    Modules::profile.gameGuide = "NO";
    Modules::profile.dataChallengeUse = "a;b;c;d;e";
    StartRun();
    EXPECT_FALSE(page->panelGameGuide->activeSelf());
    EXPECT_TRUE(page->panelChallenge->activeSelf());
    Seconds(2.1f);
    EXPECT_FALSE(page->panelChallenge->activeSelf()) << "the challenge panel hides itself after 2 s";
}

TEST_F(MainScreenTest, ResetGameRebuildsTheMenu) {
    StartRun();
    auto* camera = world->Find("MainCamera")->GetComponent<CameraController>();
    ASSERT_TRUE(camera);
    camera->deltaPoint = {1, 2, 3};  // CallStart clears the follow offset
    fakes::FakeMissions missions;    // stands in for the scene's missions from here on
    GameServices::Of(*world).Provide<IMissions>(missions);
    Ref<GameObject> oldHero = Modules::scene.mainCharacter;
    Ref<GameObject> oldEnemy = page->createEnemyLeft;
    page->textCoinPlay->SetText("12");
    page->containShopItem->SetActive(true);
    Modules::profile.totalSkis = 7;
    Modules::profile.pointHeroTerrain = 2;

    page->ResetGame();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    EXPECT_FALSE(page->containShopItem->activeSelf());
    EXPECT_EQ(page->textCoinPlay->text(), "0");
    EXPECT_EQ(page->textTotalSkis->text(), "7");
    EXPECT_EQ(camera->deltaPoint, Vec3::Zero()) << "the camera was re-armed";
    EXPECT_EQ(missions.missionRefreshes, 1);
    EXPECT_EQ(missions.challengeRefreshes, 1);
    EXPECT_EQ(missions.resets, "MC");
    // Fresh characters at the menu marks, on the saved ground height.
    EXPECT_TRUE(oldHero.IsNull());
    EXPECT_TRUE(oldEnemy.IsNull());
    ASSERT_TRUE(Modules::scene.mainCharacter);
    ExpectNear(Modules::scene.mainCharacter->transform()->position(), {0, 2.3f, 0});
    ExpectNear(page->createEnemyLeft->transform()->position(), page->pointStartEnemyLeft + Vec3{0, 2, 0});
    ExpectNear(page->parentCam->transform()->position(), {0, 2, 0});
    EXPECT_EQ(hero()->lastClip, "ActionMenu");

    // The last step asks for another run: the reset ends by starting it.
    Modules::run.autoTapPlay = true;
    page->ResetGame();
    EXPECT_FALSE(Modules::run.autoTapPlay);
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    Seconds(0.6f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::start);
}

// A saved character or board code that no template has (a damaged or foreign save) would leave the player
// without a hero: it falls back to the first one, "001".
TEST_F(MainScreenTest, ASavedCodeNoTemplateHasFallsBackToTheFirstCharacterAndBoard) {
    Modules::profile.codeHeroUse = "999";
    Modules::profile.codeSkisUse = "998";
    page->ResetGame();
    ASSERT_FALSE(Modules::scene.mainCharacter.IsNull());
    EXPECT_EQ(Modules::profile.codeHeroUse, "001");
    EXPECT_EQ(Modules::profile.codeSkisUse, "001");
    EXPECT_TRUE(page->createEnemyLeft) << "the rest of the reset runs";
    StartRun();  // and a run starts
}

TEST_F(MainScreenTest, BackKeyByState) {
    GameObject* settings = page->mesSetting.Get();
    GameObject* pause = page->mesPauseGame.Get();
    // Menu: the settings box.
    input().BackKey();
    Step();
    EXPECT_TRUE(settings->activeSelf());
    // With a dialog open the main screen leaves the key to it (the box closes itself, with its animation).
    input().BackKey();
    Step();
    Seconds(0.3f);
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    // The intro: nothing.
    Tap({240, 400});
    Seconds(0.6f);
    ASSERT_EQ(Modules::run.statusGame, StatusGame::start);
    input().BackKey();
    Step();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    // Play: the pause box, which stops game time until the key closes it.
    Seconds(1.0f);
    ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    input().BackKey();
    Step();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(world->time().timeScale(), 0);
    // The key again starts the 3-2-1-0 countdown in real time; the game resumes when it ends.
    input().BackKey();
    Step();
    EXPECT_EQ(world->time().timeScale(), 0) << "still paused while the countdown runs";
    int frames = 0;
    while (world->time().timeScale() == 0 && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_EQ(world->time().timeScale(), 1);
    EXPECT_GT(frames * kFrame, 2.5f) << "about three seconds of countdown";
    Seconds(1.0f);  // the box's closing animation
    EXPECT_FALSE(pause->activeSelf());
    // Online race: the pause button does nothing.
    Modules::run.startViewOnline = true;
    input().BackKey();
    Step();
    EXPECT_FALSE(pause->activeSelf());
}

TEST_F(MainScreenTest, MenuCountersTickEveryTwoSeconds) {
    // Counters start at 0, so the first tick shows the whole stock as a gain.
    GameObject* parentSkis = page->parentSkis.Get();
    // What shows under the counter: its text, and a popup while one is up (a popup that has had its time
    // stays hidden for the next one).
    auto shown = [parentSkis] {
        int count = 0;
        for (const Transform* child : parentSkis->transform()->children())
            count += child->gameObject()->activeSelf() ? 1 : 0;
        return count;
    };
    Seconds(1.9f);
    EXPECT_EQ(shown(), 1) << "only the counter text so far";
    Seconds(0.15f);
    ASSERT_EQ(shown(), 2);
    GameObject* popup = parentSkis->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(popup->transform()->Find("TextXPoint")->gameObject()->GetComponent<ui::Text>()->text(), "+5");
    EXPECT_EQ(page->textSkis->text(), "0");
    Seconds(0.35f);
    EXPECT_EQ(page->textSkis->text(), "5");
    EXPECT_EQ(page->textKey->text(), "10");
    EXPECT_EQ(shown(), 1) << "the popup is gone after 0.3 s";
    // A decrease shows "+" and the negative difference.
    Modules::profile.totalSkis = 3;
    Seconds(1.65f);
    ASSERT_EQ(shown(), 2);
    EXPECT_EQ(parentSkis->transform()->childCount(), 2) << "the first popup was taken again";
    EXPECT_EQ(parentSkis->transform()
                  ->GetChild(1)
                  ->Find("TextXPoint")
                  ->gameObject()
                  ->GetComponent<ui::Text>()
                  ->text(),
              "+-2");
    // Outside the menu nothing changes.
    Seconds(0.5f);
    StartRun();
    Modules::profile.totalSkis = 9;
    Seconds(2.1f);
    EXPECT_EQ(page->oldValueSkis, 3);
}

TEST_F(MainScreenTest, ConsumableButtonsByStock) {
    const struct {
        int headStarts, boosters;
        std::vector<std::pair<std::string, Vec3>> buttons;
    } cases[] = {
        {2, 0, {{"headStart", {0, 0, 0}}}},
        {0, 3, {{"scoreBooster", {0, 0, 0}}}},
        {1, 1, {{"headStart", {0, 0, 0}}, {"scoreBooster", {0, 120, 0}}}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        Load(480, 800);
        Modules::profile.totalHeadStart = c.headStarts;
        Modules::profile.totalScoreBooster = c.boosters;
        StartRun();
        Transform* container = page->containButtonBuy->transform();
        ASSERT_EQ(container->childCount(), static_cast<int>(c.buttons.size()));
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            GameObject* button = container->GetChild(static_cast<int>(i))->gameObject();
            EXPECT_EQ(button->GetComponent<ButtonItemBuyBase>()->codeItem, c.buttons[i].first);
            EXPECT_EQ(button->transform()->localPosition(), c.buttons[i].second);
            const int count = c.buttons[i].first == "headStart" ? c.headStarts : c.boosters;
            EXPECT_EQ(button->transform()->Find("Number")->gameObject()->GetComponent<ui::Text>()->text(),
                      std::to_string(count));
        }
        EXPECT_FALSE(Modules::run.allowUseHoverbike);
        page->ReCreateButtonItemBuys();
        Step();
        EXPECT_EQ(container->childCount(), static_cast<int>(c.buttons.size()));
    }
}

TEST_F(MainScreenTest, RivalPanelWaitsForTheListAboutSixSeconds) {
    Modules::profile.gameGuide = "NO";
    StartRun();  // play began a little less than a second ago
    GameObject* panel = page->panelHighScoreNow.Get();
    Seconds(4.5f);
    EXPECT_FALSE(panel->activeSelf());
    Seconds(1.5f);
    EXPECT_TRUE(panel->activeSelf()) << "no list after ~6 s: the own best score is the target";
    EXPECT_EQ(Modules::run.totalScoreNow, Modules::profile.totalScore);
    EXPECT_EQ(panel->transform()->Find("TextHighScore")->gameObject()->GetComponent<ui::Text>()->text(),
              "HIGH SCORE");

    // A list already there: shown at the first check, 1 s into the run, with the nearest rival.
    Load(480, 800);
    Modules::profile.gameGuide = "NO";
    Modules::social.fbHighScore = {900, 400};
    Modules::social.fbNameEnemy = {"far", "Ana"};
    Modules::social.fbAvatarEnemy = {"u1", "u2"};
    StartRun();
    panel = page->panelHighScoreNow.Get();
    EXPECT_FALSE(panel->activeSelf());
    Seconds(0.6f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Modules::run.totalScoreNow, 400);
    EXPECT_EQ(panel->transform()->Find("TextHighScore")->gameObject()->GetComponent<ui::Text>()->text(),
              "ANA");
}

TEST_F(MainScreenTest, NeedKeysAndKeyCounters) {
    Modules::profile.totalKey = 12;
    page->UpdateKeys();
    page->UpdateNeedKeys(4);
    EXPECT_EQ(page->textTotalKeySave->text(), "12");
    EXPECT_EQ(page->textNeedKeys->text(), "NEED KEYS: 4");
}

}  // namespace
}  // namespace qr
