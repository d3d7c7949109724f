// The in-run consumable buttons in the real main scene: the head start ends the swipe tutorial at its last
// step and starts a hoverbike flight, spending one from the saved stock; the score booster waits for the
// tutorial's end; nothing works outside play.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/core/page_main_game.h"
#include "game/economy/button_item_buy.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Taps the in-run item buttons and watches the stock, the tutorial state and the flight flag. The
// fixture builds its own world: the store is opened and attached before the scene loads, and the
// page is looked up after a first step. During the tutorial a head start works at its last step,
// and a flight under way blocks it; a score booster needs the tutorial to be over and a run in
// play. This state lives in Modules, which is reset both before and after a test.
constexpr float kFrame = 1.0f / 60.0f;

class ButtonItemBuyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        SaveLoadData::store = &store;
        SaveLoadData::UseDeviceKey(fake.device.id);
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        // Written after the scene has loaded, so the tests start from known stocks whatever
        // loading left in the profile.
        Modules::profile.totalHeadStart = 2;
        Modules::profile.totalScoreBooster = 1;
        Step(1);
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        // The world goes first, while the store and the Modules state that its objects may reach
        // are still in place.
        world.reset();
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    void StartRun() {
        page->ClickPlayGame(false);
        // 120 frames of 1/60 s are two seconds, by which time the run must be in play.
        Step(120);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    }
    // Looks at the direct children of the button container and returns the first with this code,
    // or null when there is none.
    ButtonItemBuy* Button(const char* codeItem) {
        for (Transform* child : Modules::scene.containButtonBuy->transform()->children())
            if (auto* button = child->gameObject()->GetComponent<ButtonItemBuy>())
                if (button->codeItem == codeItem) return button;
        return nullptr;
    }

    // Members are destroyed from the last to the first, so the store goes before the directory
    // that holds its file.
    testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice fake;
    std::unique_ptr<World> world;
    PageMainGame* page = nullptr;
};

TEST_F(ButtonItemBuyTest, HeadStartEndsTheTutorialAtItsLastStepAndStartsAFlight) {
    Modules::profile.gameGuide = "YES";
    StartRun();
    ButtonItemBuy* headStart = Button("headStart");
    ASSERT_NE(headStart, nullptr);
    // Allowed up front, so that the tutorial step is what holds the first tap back.
    Modules::SetAllowHoverbike(true);

    Modules::run.stepGuide = 3;  // not the head start's step yet: nothing is spent
    headStart->ClickButton();
    EXPECT_EQ(Modules::profile.totalHeadStart, 2);
    EXPECT_FALSE(Modules::run.useCable);

    Modules::run.stepGuide = 5;
    headStart->ClickButton();
    EXPECT_EQ(Modules::run.stepGuide, 6);
    EXPECT_EQ(Modules::profile.gameGuide, "NO");
    EXPECT_EQ(Modules::profile.totalHeadStart, 1);
    EXPECT_TRUE(Modules::run.useCable) << "the head start is a hoverbike flight";
    // Both are saved: a fresh launch reads them back.
    Modules::profile.totalHeadStart = 0;
    // Both fields now hold values that differ from the saved ones, so the 1 and the NO read below
    // must come from the store.
    Modules::profile.gameGuide = "YES";
    Modules::LoadDataSave("No name");
    EXPECT_EQ(Modules::profile.totalHeadStart, 1);
    EXPECT_EQ(Modules::profile.gameGuide, "NO");
}

// A head start while a hoverbike already flies would be spent for nothing: the tap is ignored.
TEST_F(ButtonItemBuyTest, HeadStartIsIgnoredWhileAHoverbikeFlies) {
    Modules::profile.gameGuide = "NO";
    StartRun();
    ButtonItemBuy* headStart = Button("headStart");
    ASSERT_NE(headStart, nullptr);
    Modules::SetAllowHoverbike(true);
    headStart->ClickButton();
    ASSERT_TRUE(Modules::run.useCable);
    EXPECT_EQ(Modules::profile.totalHeadStart, 1);
    headStart->ClickButton();
    EXPECT_EQ(Modules::profile.totalHeadStart, 1) << "no stock taken during the flight";
}

TEST_F(ButtonItemBuyTest, ScoreBoosterWaitsForTheTutorialAndNothingWorksOutsidePlay) {
    Modules::profile.gameGuide = "YES";
    StartRun();
    ButtonItemBuy* booster = Button("scoreBooster");
    ASSERT_NE(booster, nullptr);
    booster->ClickButton();
    EXPECT_EQ(Modules::profile.totalScoreBooster, 1) << "not during the tutorial";
    // With the tutorial over, the status alone blocks the next tap. Once it is back to play, the
    // same button spends the booster, 1 to 0.
    Modules::profile.gameGuide = "NO";
    Modules::run.statusGame = StatusGame::over;
    booster->ClickButton();
    EXPECT_EQ(Modules::profile.totalScoreBooster, 1) << "not outside play";
    Modules::run.statusGame = StatusGame::play;
    booster->ClickButton();
    EXPECT_EQ(Modules::profile.totalScoreBooster, 0);
}

}  // namespace
}  // namespace qr
