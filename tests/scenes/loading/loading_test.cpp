// The loading scene, run for real: the store entries of a launch, the pool built one segment per physics
// step with the bar's fill following it, the 1.2 s closing transition before "MainGame", and the pool
// shown only while the main game container is.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/track/create_pool_terrains.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

// One frame is exactly one physics step, so the pool's progress can be read step by step.
constexpr float kStep = 0.02f;

class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;
    }
    void TearDown() override {
        world.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
        SaveLoadData::store = nullptr;
    }
    void Launch() {
        world.reset();
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(3);
        Modules::world = world.get();
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("Loading"));
    }
    CreatePoolTerrains* Pool() {
        GameObject* pool = Modules::scene.poolTerrains.Get();
        return pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    }
    ui::Image* Bar() {
        GameObject* bar = world->Find("CanvasLoading/ImgProgress");
        return bar ? bar->GetComponent<ui::Image>() : nullptr;
    }

    KeyValueStore store;
    std::unique_ptr<World> world;
};

TEST_F(LoadingTest, LaunchCountAndFirstLaunchTimers) {
    Launch();
    EXPECT_EQ(store.GetInt("SaveTotalUseGame", -1), 1);
    EXPECT_EQ(Modules::profile.totalUseGame, 1);
    for (const char* prefix : {"GetSkis", "GetKey"})
        for (const char* part : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
            EXPECT_TRUE(store.HasKey(std::string(prefix) + part)) << prefix << part;
    ASSERT_NE(Modules::scene.listResources.Get(), nullptr);

    // Later launches count on without touching the timers; the count stops at 1000.
    store.DeleteKey("GetSkisYear");
    Launch();
    EXPECT_EQ(store.GetInt("SaveTotalUseGame", -1), 2);
    EXPECT_FALSE(store.HasKey("GetSkisYear"));
    store.SetInt("SaveTotalUseGame", 1000);
    Launch();
    EXPECT_EQ(store.GetInt("SaveTotalUseGame", -1), 1000);
}

TEST_F(LoadingTest, TheTitleAndTheCaptionAreDrawnAndTheIconsHandedOver) {
    Launch();
    world->Step(kStep);
    GameObject* canvas = world->Find("CanvasLoading");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponent<ui::Canvas>(), nullptr) << "without a canvas nothing of it is drawn";
    GameObject* caption = world->Find("CanvasLoading/TextWaitAMoment");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<ui::Text>()->text(), "Wait a moment...");
    EXPECT_EQ(caption->GetComponent<ui::Text>()->fontRole, 'B');
    GameObject* title = world->Find("CanvasLoading/TextTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<ui::Text>()->text(), "QUILLRUN");
    // The timer panels and the reward panel show these icons.
    ASSERT_EQ(Modules::scene.listIconItem.size(), 6u);
    EXPECT_EQ(Modules::scene.listIconItem[3], "IconJetpack");
    ASSERT_EQ(Modules::scene.listIconBonus.size(), 5u);
    EXPECT_EQ(Modules::scene.listIconBonus[0], "IconCoin");
}

TEST_F(LoadingTest, PoolGrowsOnePerStepThenTheSceneSwitchesAfterTheTransition) {
    Launch();
    world->Step(kStep);  // the loader starts: the pool is handed to the shared record
    CreatePoolTerrains* pool = Pool();
    ui::Image* bar = Bar();
    ASSERT_TRUE(pool && bar);
    // Nothing is built during the first second.
    for (int i = 0; i < 48; ++i)
        world->Step(kStep);
    EXPECT_FALSE(pool->mesStart);
    EXPECT_EQ(bar->fillAmount(), 0.0f);

    int steps = 0, lastBuilt = pool->runTime;
    while (world->activeScene() == "Loading" && bar->fillAmount() < 1.0f && steps < 5000) {
        world->Step(kStep);
        ++steps;
        if (!pool->mesStart) continue;
        EXPECT_LE(pool->runTime - lastBuilt, 1) << "one segment per physics step";
        lastBuilt = pool->runTime;
        // The bar is polled every 0.02 s: it never runs ahead of the pool and trails it by a step at most.
        EXPECT_LE(bar->fillAmount(), pool->GetPercent() + 1e-6f);
        EXPECT_GE(bar->fillAmount() + 1.0f / static_cast<float>(pool->totalObject) + 1e-6f,
                  pool->GetPercent());
    }
    ASSERT_GT(pool->totalObject, 10);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(pool->IsComplete());
    EXPECT_GE(steps, pool->totalObject) << "the build took a step per segment";
    GameObject* veil = world->Find("LoadingCamera/EffectPanel");
    ASSERT_NE(veil, nullptr);
    EXPECT_TRUE(veil->activeSelf()) << "the closing transition runs";

    // The closing transition lasts 1.2 s; then the main scene replaces the loading scene.
    const double full = world->time().timeAsDouble();
    while (world->activeScene() == "Loading" && world->time().timeAsDouble() < full + 3)
        world->Step(kStep);
    EXPECT_EQ(world->activeScene(), "MainGame");
    EXPECT_NEAR(world->time().timeAsDouble() - full, 1.2, kStep + 1e-6);
    EXPECT_EQ(Pool(), pool) << "the pool survives the switch";
}

TEST_F(LoadingTest, PoolShowsWithTheMainGameContainer) {
    Launch();
    while (world->activeScene() == "Loading" && world->time().timeAsDouble() < 60)
        world->Step(1.0f / 60.0f);
    ASSERT_EQ(world->activeScene(), "MainGame");
    world->Step(1.0f / 60.0f);
    GameObject* contain = Modules::scene.containMainGame.Get();
    GameObject* pool = Modules::scene.poolTerrains.Get();
    ASSERT_TRUE(contain && pool);
    EXPECT_TRUE(pool->activeSelf());
    contain->SetActive(false);
    EXPECT_FALSE(pool->activeSelf()) << "another page is shown: the track hides";
    contain->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
}

}  // namespace
}  // namespace qr
