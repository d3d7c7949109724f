// Props on a character's bones: the attachment records pick the bone and the placement, a missing record
// or bone attaches nothing, and removing or hiding finds the first prop by name. The real prop templates
// fit the runners' rig, and in the main scene the double tap puts the board under the hero's feet.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/platform/pointer_input.h"
#include "game/state/item_add_hero.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "scenes/characters/character_templates.h"
#include "scenes/characters/prop_looks.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A character whose tree holds two objects named "Bone": the one under "Arm" comes first depth-first,
// although the other is a direct child of the root.
class AttachTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<World>(3);
        character = world->CreateObject("Character");
        GameObject* arm = world->CreateObject("Arm", character->transform());
        deepBone = world->CreateObject("Bone", arm->transform());
        world->CreateObject("Bone", character->transform());
        character->transform()->SetPosition({4, 1, 0});
        world->RegisterPrefab("Prop", [](GameObject& root) {
            root.transform()->SetLocalScale({2, 1, 1});
            auto* table = root.AddComponent<ItemAddHero>();
            table->setupItem = {
                {"X01", "Arm", {9, 9, 9}, {}, {1, 1, 1}},
                {"N01", "Bone", {0.5f, -1, 2}, {0, 90, 0}, {0.5f, 2, 3}},
                {"N01", "Arm", {}, {}, {1, 1, 1}},  // a later record for the same body is never used
                {"Z01", "NoSuchBone", {}, {}, {1, 1, 1}},
            };
        });
        world->RegisterPrefab("Bare", [](GameObject&) {});
    }

    std::unique_ptr<World> world;
    GameObject* character = nullptr;
    GameObject* deepBone = nullptr;
};

TEST_F(AttachTest, TheFirstRecordOfTheBodyPlacesThePropOnTheFirstBoneFound) {
    GameObject* prop = Modules::SetModelUseItem(*character, "N01", "Prop", "Gadget", true);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->name(), "Gadget");
    EXPECT_EQ(prop->transform()->parent(), deepBone->transform());
    ExpectNear(prop->transform()->localPosition(), {0.5f, -1, 2});
    ExpectNear(prop->transform()->localRotation() * Vec3::Forward(),
               Quat::Euler({0, 90, 0}) * Vec3::Forward());
    ExpectNear(prop->transform()->localScale(), {1, 2, 3});  // the template's (2, 1, 1) times the factors

    GameObject* unscaled = Modules::SetModelUseItem(*character, "N01", "Prop", "Other", false);
    ASSERT_NE(unscaled, nullptr);
    ExpectNear(unscaled->transform()->localScale(), {2, 1, 1});
}

TEST_F(AttachTest, NoRecordNoBoneOrNoTemplateAttachesNothing) {
    const struct {
        const char* codeBody;
        const char* itemAdd;
    } cases[] = {{"Q01", "Prop"}, {"Z01", "Prop"}, {"N01", "Bare"}, {"N01", "Unknown"}, {"N01", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codeBody) + " " + c.itemAdd);
        EXPECT_EQ(Modules::SetModelUseItem(*character, c.codeBody, c.itemAdd, "Gadget", true), nullptr);
        EXPECT_EQ(character->transform()->FindDeep("Gadget"), nullptr);
        EXPECT_EQ(world->Find("Gadget"), nullptr);
        EXPECT_EQ(world->Find("Prop"), nullptr);  // the copy read for its records is gone too
    }
}

TEST_F(AttachTest, RemoveAndHideTakeTheFirstDescendantByName) {
    GameObject* first = world->CreateObject("Skis", deepBone->transform());
    GameObject* second = world->CreateObject("Skis", character->transform());

    EXPECT_EQ(Modules::HideModelUseItem(*character, "Skis"), first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(Modules::HideModelUseItem(*character, "Nothing"), nullptr);

    Modules::RemoveModelUseItem(*character, "Skis");
    EXPECT_EQ(character->transform()->FindDeep("Skis"), second->transform());
    Modules::RemoveModelUseItem(*character, "Skis");
    EXPECT_EQ(character->transform()->FindDeep("Skis"), nullptr);
    Modules::RemoveModelUseItem(*character, "Skis");  // nothing left: no effect
}

// Every prop template the hero uses hangs on the intended bone of every runner.
TEST(PropTemplatesTest, EachPropFitsEachRunner) {
    World world(5);
    Modules::world = &world;
    characters::RegisterCharacterTemplates(world);
    characters::RegisterPropTemplates(world);
    const struct {
        const char* prop;
        const char* bone;
    } props[] = {{"ItemShoeLeft", "FootL"},  {"ItemShoeRight", "FootR"}, {"ItemMagnet", "HandR"},
                 {"ItemRocket", "BoneBack"}, {"ItemCable", "BoneSkis"},  {"Skis001", "BoneSkis"},
                 {"Skis002", "BoneSkis"},    {"Skis003", "BoneSkis"},    {"Skis004", "BoneSkis"}};
    for (const char* hero : {"Hero001", "Hero002", "Hero003", "Hero004"}) {
        GameObject* character = world.Instantiate(hero);
        ASSERT_NE(character, nullptr) << hero;
        for (const auto& p : props) {
            SCOPED_TRACE(std::string(hero) + " " + p.prop);
            GameObject* prop = Modules::SetModelUseItem(*character, "N01", p.prop, "Prop", true);
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(prop->transform()->parent()->gameObject()->name(), p.bone);
            Modules::RemoveModelUseItem(*character, "Prop");
            EXPECT_EQ(character->transform()->FindDeep("Prop"), nullptr);
        }
        world.Destroy(character);
    }
    Modules::world = nullptr;
}

// The real main scene: the menu hero stands on its board, the run starts without it, and the double tap
// puts a board under its feet.
TEST(PropsInMainSceneTest, DoubleTapPutsTheBoardOnBoneSkis) {
    constexpr float kFrame = 1.0f / 60.0f;
    Modules::RestoreInitialValues();
    auto world = std::make_unique<World>(7);
    Modules::world = world.get();
    auto& input = world->System<PointerInput>();
    input.SetScreenSize(480, 800);
    RegisterGameScenes(*world);
    ASSERT_TRUE(world->LoadSceneNow("MainGame"));
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    };
    auto tap = [&](Vec2 p) {
        input.PointerDown(p);
        step(1);
        input.PointerUp(p);
        step(1);
    };
    step(1);
    GameObject* hero = Modules::scene.mainCharacter.Get();
    ASSERT_NE(hero, nullptr);
    Transform* menuBoard = hero->transform()->FindDeep("Skis");
    ASSERT_NE(menuBoard, nullptr);
    EXPECT_EQ(menuBoard->parent()->gameObject()->name(), "BoneSkis");

    Modules::profile.gameGuide = "NO";
    Modules::profile.totalSkis = 2;
    tap({240, 400});
    step(120);
    ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_EQ(hero->transform()->FindDeep("Skis"), nullptr);

    tap({240, 500});
    tap({240, 500});
    EXPECT_TRUE(Modules::run.useSkis);
    EXPECT_EQ(Modules::profile.totalSkis, 1);
    Transform* board = hero->transform()->FindDeep("Skis");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->parent()->gameObject()->name(), "BoneSkis");
    EXPECT_TRUE(board->gameObject()->activeInHierarchy());

    world.reset();
    Modules::RestoreInitialValues();
    Modules::world = nullptr;
}

}  // namespace
}  // namespace qr
