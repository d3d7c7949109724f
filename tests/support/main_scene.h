// A test fixture that plays the real main scene: a saved-state store in a temporary folder (reopened to
// read what a fresh launch would), a fake device, the game's scenes with the four characters and boards of
// the resource list, and helpers to step time and to press buttons by their object path.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"
#include "tests/support/temp_dir.h"

namespace qr::testing {

class MainSceneTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Modules::RestoreInitialValues();
        store = std::make_unique<KeyValueStore>();
        ASSERT_TRUE(store->Open(dir / "save.db").Ok());
        SaveLoadData::store = store.get();
        SaveLoadData::UseDeviceKey(fake.device.id);
        world = std::make_unique<World>(worldSeed);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        Modules::scene.listHeroUse = {"Hero001", "Hero002", "Hero003", "Hero004"};
        Modules::scene.listSkisUse = {"Skis001", "Skis002", "Skis003", "Skis004"};
        BeforeScene();
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        Modules::profile.gameGuide = "NO";
        Modules::profile.bonusFirst = 1;
        Step();
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        world.reset();
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    // Runs before the main scene is built (a test may install a browser or set values then).
    virtual void BeforeScene() {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

    GameObject* Find(std::string_view path) const { return world->Find(path); }
    // Clicks the usable button at `path`; false when there is none.
    bool Press(std::string_view path) {
        GameObject* object = Find(path);
        auto* button = object ? object->GetComponent<ui::Button>() : nullptr;
        return button && button->Click();
    }
    std::string TextAt(std::string_view path) const {
        GameObject* object = Find(path);
        auto* text = object ? object->GetComponent<ui::Text>() : nullptr;
        return text ? text->text() : std::string("<no text at ") + std::string(path) + ">";
    }
    bool Shown(std::string_view path) const { return Find(path) != nullptr; }
    // The saved value as a fresh launch reads it from the file.
    std::string Reopened(std::string_view key) {
        store->Close();
        store = std::make_unique<KeyValueStore>();
        EXPECT_TRUE(store->Open(dir / "save.db").Ok());
        SaveLoadData::store = store.get();
        return SaveLoadData::LoadData(key, true);
    }

    std::uint64_t worldSeed = 7;  // a fixture may set its own in its constructor
    qr::testing::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    ScopedFakeDevice fake;
    std::unique_ptr<World> world;
    PageMainGame* page = nullptr;
};

}  // namespace qr::testing
