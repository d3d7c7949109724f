// The real scenes, built as the game builds them: every service the game's subsystems reach has a
// provider and the main screen has every object it works on; a service nobody provided stops the program
// with its name instead of doing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/core/page_main_game.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"
#include "game/state/services.h"
#include "game/state/texts.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

class SceneWiring : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(3);
        Modules::world = world.get();
        RegisterGameScenes(*world);
    }
    void TearDown() override {
        world.reset();
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    std::unique_ptr<World> world;
};

TEST_F(SceneWiring, TheLoadingSceneProvidesTheTexts) {
    ASSERT_TRUE(world->LoadSceneNow("Loading"));
    EXPECT_TRUE(GameServices::Of(*world).Has<ITexts>());
    EXPECT_EQ(Modules::GetText("menuWaitMoment"), "Wait a moment...");
}

TEST_F(SceneWiring, TheMainSceneProvidesEveryServiceAndTheMainScreenHasEverything) {
    ASSERT_TRUE(world->LoadSceneNow("MainGame"));
    world->Step(1.0f / 60.0f);
    EXPECT_TRUE(GameServices::Of(*world).MissingServices().empty());
    const PageMainGame* page = world->Find("MainCamera")->GetComponent<PageMainGame>();
    ASSERT_NE(page, nullptr);
    for (const std::string& missing : page->MissingWiring())
        ADD_FAILURE() << "the main screen has no " << missing;
}

TEST(ServicesTest, AMissingServiceStopsTheProgramWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World world;
            Modules::world = &world;
            Modules::Service<IRunEnd>().HandleGameOver();
        },
        "\"run end\" was used but the scene provided none");
    EXPECT_DEATH(
        {
            Modules::world = nullptr;
            Modules::Service<ITexts>();
        },
        "\"texts\" was used before a scene set Modules::world");
}

TEST(ServicesTest, VerifyNamesEveryMissingService) {
    World world;
    GameServices& services = GameServices::Of(world);
    EXPECT_FALSE(services.Verify("Test"));
    EXPECT_EQ(services.MissingServices().size(), GameServiceList::size);
}

}  // namespace
}  // namespace qr
