// The run's dialogs on the real main scene, played through the pointer as a player would: an open dialog
// takes every touch, the save-me offer cannot be paused, and the not-enough-keys box keeps its texts to
// itself.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/platform/pointer_input.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

constexpr float kFrame = 1.0f / 60;

class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        Modules::profile.gameGuide = "NO";
        Frames(30);
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        world.reset();
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(kFrame);
    }
    // A tap at a point of the 480 x 800 screen: down for a frame, up the next.
    void Tap(Vec2 at) {
        world->System<PointerInput>().PointerDown(at);
        Frames(1);
        world->System<PointerInput>().PointerUp(at);
        Frames(1);
    }
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
    void StartRun() {
        page->ClickPlayGame(false);
        for (int i = 0; i < 600 && Modules::run.statusGame != StatusGame::play; ++i)
            Frames(1);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    }
    void Crash() {
        auto* hero = Modules::scene.mainCharacter->GetComponent<HeroController>();
        hero->ColliderWithBarrier(TypeFalling::front);
        for (int i = 0; i < 180 && !Shown(page->mesSaveMeBox); ++i)
            Frames(1);
        ASSERT_TRUE(Shown(page->mesSaveMeBox));
    }

    std::unique_ptr<World> world;
    PageMainGame* page = nullptr;
};

TEST_F(Dialogs, AnOpenDialogTakesEveryTouchOnTheScreen) {
    for (const Ref<GameObject>* box : {&page->mesSetting, &page->rateBox}) {
        SCOPED_TRACE((*box)->name());
        (*box)->SetActive(true);
        Frames(2);
        // Inside the box, outside it, and where the tap-to-play control lies under it: nothing starts.
        for (Vec2 at : {Vec2{240, 400}, Vec2{60, 700}, Vec2{240, 560}})
            Tap(at);
        Frames(60);
        EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
        EXPECT_TRUE(Shown(*box));
        (*box)->SetActive(false);
        Frames(2);
    }
    Tap({240, 560});  // with no dialog open the same tap starts a run
    Frames(90);
    EXPECT_NE(Modules::run.statusGame, StatusGame::menu);
}

TEST_F(Dialogs, TheSaveMeOfferCannotBePaused) {
    StartRun();
    Crash();
    page->ButtonPauseGameClick();  // the HUD's pause button, or the back key's way to it
    Frames(2);
    EXPECT_FALSE(Shown(page->mesPauseGame));
    EXPECT_EQ(world->time().timeScale(), 1);
    // The offer runs out as it would have: the first-time bonus, then the run's end; not the menu.
    for (int i = 0; i < 300 && Shown(page->mesSaveMeBox); ++i)
        Frames(1);
    EXPECT_TRUE(Shown(page->bonusFirstBox));
}

TEST_F(Dialogs, TheNotEnoughKeysBoxKeepsItsTextsToItself) {
    Modules::profile.totalKey = 0;
    StartRun();
    Crash();
    GameObject* pay = page->mesSaveMeBox->transform()->Find("ButtonSaveMe")->gameObject();
    pay->GetComponent<ui::Button>()->Click();
    Frames(30);
    ASSERT_TRUE(Shown(page->mesNotEnoughKey));
    ui::Text* need = page->textNeedKeys.Get();
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->text(), "NEED KEYS: 1");
    EXPECT_TRUE(need->gameObject()->activeInHierarchy());
    EXPECT_TRUE(need->transform()->IsChildOf(page->mesNotEnoughKey->transform()));
    EXPECT_TRUE(page->textTotalKeySave->transform()->IsChildOf(page->mesNotEnoughKey->transform()));
    page->mesNotEnoughKey->transform()
        ->Find("ButtonCancel")
        ->gameObject()
        ->GetComponent<ui::Button>()
        ->Click();
    Frames(30);
    EXPECT_FALSE(Shown(page->mesNotEnoughKey));
    EXPECT_FALSE(need->gameObject()->activeInHierarchy()) << "nothing of a closed box stays drawn";
    EXPECT_FALSE(page->textTotalKeySave->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace qr
