// The real game from its loading scene (so the segment pool is built), a player who has done the swipe
// tutorial, and a fresh store: the fixture of the tests that play a run to its end.
#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/core/page_main_game.h"
#include "game/platform/pointer_input.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/track/terrain_controller.h"
#include "scenes/game_scenes.h"

namespace qr::testing {

class SceneRun : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Modules::RestoreInitialValues();
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;
        world = std::make_unique<World>(9);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("Loading"));
        for (int i = 0; i < 60 * 30 && world->activeScene() != "MainGame"; ++i)
            Frames(1);
        ASSERT_EQ(world->activeScene(), "MainGame");
        Modules::profile.gameGuide = "NO";
        Modules::profile.bonusFirst = 1;
        Frames(2);
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        world.reset();
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    HeroController* hero() const {
        GameObject* h = Modules::scene.mainCharacter.Get();
        return h ? h->GetComponent<HeroController>() : nullptr;
    }
    void StartRun() {
        page->ClickPlayGame(false);
        for (int i = 0; i < 600 && Modules::run.statusGame != StatusGame::play; ++i)
            Frames(1);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    }
    // Plays on while keeping the runner out of harm's way: it flies (nothing touches a flying hero).
    void RunSafely(float seconds) {
        const bool wasFlying = Modules::run.useRocket;
        Modules::run.useRocket = true;
        Seconds(seconds);
        Modules::run.useRocket = wasFlying;
    }

    KeyValueStore store;
    std::unique_ptr<World> world;
    PageMainGame* page = nullptr;
};

}  // namespace qr::testing
