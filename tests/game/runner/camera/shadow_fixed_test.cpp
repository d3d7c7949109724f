// The characters' blob shadow: laid on what is under the feet (the ground, a roof), fainter and smaller
// as the character rises, hidden with nothing under it and on the bonus road's transition, made once.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/blob_shadow.h"
#include "game/runner/shadow_fixed.h"
#include "game/state/modules.h"

namespace qr {
namespace {

class ShadowFixedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        if (Layers::NameToLayer("TPW-Terrain") < 0) Layers::Define(9, "TPW-Terrain");
        world.RegisterPrefab("FakeShadow",
                             [](GameObject& root) { root.AddComponent<BlobShadow>()->lift = 0; });
        container = world.CreateObject("ContainMainGame");
        Modules::scene.containMainGame = container;
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        character = world.CreateObject("Character", container->transform());
        shadow = character->AddComponent<ShadowFixed>();
        shadow->colliderAllow = LayerMask::GetMask({"TPW-Terrain"});
    }
    void TearDown() override {
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    GameObject* Box(const char* name, Vec3 at, Vec3 size) {
        GameObject* o = world.CreateObject(name);
        o->transform()->SetPosition(at);
        o->SetLayer(Layers::NameToLayer("TPW-Terrain"));
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    void At(Vec3 p) {
        character->transform()->SetPosition(p);
        world.Step(1.0f / 60);
    }
    World world;
    GameObject* container = nullptr;
    GameObject* character = nullptr;
    ShadowFixed* shadow = nullptr;
};

TEST_F(ShadowFixedTest, LiesOnWhatIsUnderTheFeetAndFadesAsTheCharacterRises) {
    At({5, 0, 0});
    GameObject* disc = shadow->shadow();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->transform()->parent(), container->transform());
    EXPECT_NEAR(disc->transform()->position().x, 5, 1e-4f);
    EXPECT_NEAR(disc->transform()->position().y, 0.1f, 1e-4f);
    const float nearOpacity = disc->GetComponent<BlobShadow>()->opacity;
    EXPECT_GT(nearOpacity, 0.3f);

    At({5, 3, 0});  // in the air: the same disc, on the ground, fainter
    EXPECT_EQ(shadow->shadow(), disc);
    EXPECT_NEAR(disc->transform()->position().y, 0.1f, 1e-4f);
    EXPECT_LT(disc->GetComponent<BlobShadow>()->opacity, nearOpacity);

    Box("Roof", {5, 2.5f, 0}, {4, 5, 4});  // onto a train's roof
    At({5, 5.05f, 0});
    EXPECT_NEAR(disc->transform()->position().y, 5.1f, 1e-3f);
}

TEST_F(ShadowFixedTest, HiddenWithNothingBelowOnTheBonusTransitionAndOffThePages) {
    At({0, 0, 0});
    GameObject* disc = shadow->shadow();
    ASSERT_NE(disc, nullptr);
    At({30, 0, 0});  // off the ground
    EXPECT_FALSE(disc->activeSelf());
    At({0, 0, 0});
    EXPECT_TRUE(disc->activeSelf());
    Modules::run.statusGame = StatusGame::bonusEffect;
    At({0, 0, 0});
    EXPECT_FALSE(disc->activeSelf());
    Modules::run.statusGame = StatusGame::play;
    shadow->RemoveShadow();
    EXPECT_EQ(shadow->shadow(), nullptr);
    At({0, 0, 0});
    EXPECT_NE(shadow->shadow(), nullptr);  // a new one on the next hit
}

}  // namespace
}  // namespace qr
