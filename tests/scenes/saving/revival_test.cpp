// A paid revival on the real game: the way around the hero is cleared within the radius that grows with
// the speed (obstacles reset and hidden, pickups too, but not walls, gates and what lies beyond), and the
// hero and the chaser start running again.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/runner/enemy_controller.h"
#include "game/track/barrier_controller.h"
#include "game/track/barrier_information.h"
#include "game/track/item_information.h"
#include "tests/scenes/saving/scene_run.h"

namespace qr::testing {
namespace {

class Revival : public SceneRun {
  protected:
    // An obstacle as the track builds one: its root with the controller, a part with the box and data.
    GameObject* Obstacle(const char* name, float z, bool neverDestroy = false) {
        GameObject* root = world->CreateObject(name);
        root->transform()->SetPosition({5, 0, z});
        auto* controller = root->AddComponent<BarrierController>();
        controller->lengthBarrier = 2;
        controller->startNow = true;
        GameObject* part = world->CreateObject("Part", root->transform());
        part->SetLayer(Layers::NameToLayer("TPW-Barrier"));
        part->AddComponent<BoxCollider>()->size = {4, 2, 2};
        auto* info = part->AddComponent<BarrierInformation>();
        info->parentBarrier = root;
        info->neverDestroy = neverDestroy;
        return root;
    }
    GameObject* Pickup(const char* name, TypeItems kind, float z) {
        GameObject* o = world->CreateObject(name);
        o->transform()->SetPosition({5, 1, z});
        auto* item = o->AddComponent<ItemInformation>();
        item->typeItem = kind;
        item->startNow = true;
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 1};
        world->CreateObject("Mesh", o->transform());  // its body, as every pickup has
        return o;
    }
};

TEST_F(Revival, ClearsTheWayWithinTheSpeedsRadiusAndRestartsTheHeroAndTheChaser) {
    Modules::profile.totalKey = 1;
    StartRun();
    Modules::run.speedGame = 0.8f;  // the radius: 100 x 0.8 = 80 around the hero
    GameObject* near = Obstacle("Near", 60);
    GameObject* far = Obstacle("Far", 90);
    GameObject* wall = Obstacle("Wall", 40, true);
    GameObject* coin = Pickup("Coin", TypeItems::coin, 50);
    GameObject* gate = Pickup("Gate", TypeItems::nextGate, 30);
    // The hero in the right lane, the chaser near.
    hero()->MoveRight(false);
    Seconds(0.5f);
    ASSERT_EQ(hero()->numberLaneOld, 1);
    Modules::run.speedGame = 0.8f;
    hero()->ColliderWithBarrier(TypeFalling::front);
    Seconds(1.2f);
    ASSERT_TRUE(page->mesSaveMeBox->activeInHierarchy());
    page->mesSaveMeBox->transform()->Find("ButtonSaveMe")->gameObject()->GetComponent<ui::Button>()->Click();

    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_FALSE(near->activeSelf());
    EXPECT_FALSE(near->GetComponent<BarrierController>()->startNow) << "reset as well as hidden";
    EXPECT_TRUE(far->activeSelf()) << "beyond the radius";
    EXPECT_TRUE(wall->activeSelf()) << "walls are never cleared";
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(coin->GetComponent<ItemInformation>()->startNow);
    EXPECT_TRUE(gate->activeSelf()) << "gates are never cleared";
    // The hero runs again from the middle lane; the chaser starts following far behind.
    EXPECT_EQ(hero()->statusHero, StatusHero::run);
    EXPECT_EQ(hero()->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(Modules::scene.mainCharacter->transform()->position().x, 0);
    auto* chaser = dynamic_cast<EnemyController*>(page->enemy());
    ASSERT_NE(chaser, nullptr);
    EXPECT_FALSE(chaser->overGame);
    EXPECT_EQ(Modules::run.distanceEnemy, 2);
    EXPECT_FLOAT_EQ(chaser->transform()->position().z, chaser->pointZFar);
}

}  // namespace
}  // namespace qr::testing
