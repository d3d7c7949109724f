// What the player hears and sees on the real scenes: the pickup effects have a sound and particles, trains
// carry a horn, the revival, the board hit and the speed lines are effects, every character has a shadow,
// the board on the back and the board's sparks are wired.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/core/page_main_game.h"
#include "game/runner/shadow_fixed.h"
#include "game/runner/skis_items.h"
#include "game/state/modules.h"
#include "game/track/barrier_controller.h"
#include "game/track/high_items_controller.h"
#include "game/track/play_particle.h"
#include "scenes/game_scenes.h"
#include "scenes/track/track_templates.h"

namespace qr {
namespace {

// Each test starts in the main scene as the loading scene hands over to it, not in a main scene
// loaded directly. Modules::world is a plain pointer to the world owned here, so it is set once
// the world exists and cleared when the world goes.
class Feedback : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(3);
        Modules::world = world.get();
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("Loading"));
        // At most 1800 steps, 30 seconds of world time. The bound ends a load that never finishes,
        // and the assertion after the loop turns that into a failure instead of a hang.
        for (int i = 0; i < 60 * 30 && world->activeScene() != "MainGame"; ++i)
            world->Step(1.0f / 60);
        ASSERT_EQ(world->activeScene(), "MainGame");
        world->Step(1.0f / 60);
    }
    void TearDown() override {
        // The world is destroyed first and the pointer to it cleared straight after, so the next
        // test cannot pick up a dangling one.
        world.reset();
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    // Counts direct children only: a particle system on the effect itself or deeper down adds
    // nothing.
    static int ChildEffects(const GameObject& effect) {
        int n = 0;
        for (Transform* child : effect.transform()->children())
            n += child->gameObject()->GetComponent<ParticleSystem>() ? 1 : 0;
        return n;
    }
    std::unique_ptr<World> world;
};

TEST_F(Feedback, PickupEffectsHaveASoundAndParticles) {
    GameObject* others = Modules::scene.poolOthers.Get();
    ASSERT_NE(others, nullptr);
    auto* spawner = others->GetComponent<HighItemsController>();
    ASSERT_NE(spawner, nullptr);
    // The hook is a static member shared by the effects, so one check before the loop is enough.
    ASSERT_NE(PlayParticle::startChildEffects, nullptr);
    for (const auto* pool : {&spawner->listParEatCoins, &spawner->listParEatItems, &spawner->listParCoins}) {
        ASSERT_FALSE(pool->empty());
        for (const Ref<GameObject>& effect : *pool) {
            EXPECT_GT(ChildEffects(*effect), 0) << effect->name();
            // The third pool needs particles but no sound, so only the first two are asked for a
            // clip.
            if (pool != &spawner->listParCoins) {
                EXPECT_NE(effect->GetComponent<PlayParticle>()->audioPlay, nullptr) << effect->name();
            }
        }
    }
    // Playing one starts its particles.
    spawner->PlayEffectEatCoins({0, 1, 5});
    // Looks at the front of the pool, so the test relies on the first play taking the first entry.
    const GameObject* played = spawner->listParEatCoins.front().Get();
    bool emitting = false;
    for (Transform* child : played->transform()->children())
        if (auto* p = child->gameObject()->GetComponent<ParticleSystem>())
            emitting = emitting || p->isPlaying();
    // One playing child is enough; the others may be idle.
    EXPECT_TRUE(emitting);
}

TEST_F(Feedback, TrainsHaveAHornAndTheRunsEffectsAreParticles) {
    std::vector<BarrierController*> barriers;
    // A negative speedMove is what marks a barrier as a train here; barriers at zero or above are
    // passed over.
    for (const auto& object : world->objects())
        if (object && object->IsAlive())
            if (auto* b = object->GetComponent<BarrierController>(); b && b->speedMove < 0)
                barriers.push_back(b);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(barriers.empty());
    for (BarrierController* train : barriers)
        EXPECT_NE(train->audioHorn, nullptr);
    const PageMainGame* page = world->Find("MainCamera")->GetComponent<PageMainGame>();
    ASSERT_NE(page, nullptr);
    for (const Ref<GameObject>* effect : {&page->parReborn, &page->parSkisCollider, &page->parSpeedFly})
        EXPECT_NE((*effect)->GetComponent<ParticleSystem>(), nullptr) << (*effect)->name();
}

TEST_F(Feedback, TheHeroAndTheChaserHaveShadowsAndTheBoardsItsSparks) {
    GameObject* hero = Modules::scene.mainCharacter.Get();
    ASSERT_NE(hero, nullptr);
    auto* shadow = hero->GetComponent<ShadowFixed>();
    ASSERT_NE(shadow, nullptr);
    world->Step(1.0f / 60);
    ASSERT_NE(shadow->shadow(), nullptr) << "the menu hero stands on the ground: a shadow under it";
    EXPECT_TRUE(shadow->shadow()->activeInHierarchy());
    const auto* carried = hero->GetComponentInChildren<CheckUseSkis>(true);
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->boneControllSkis && carried->meshShowSkis);
    bool chaserShadow = false;
    // The hero is left out, since its own shadow would otherwise satisfy the check.
    for (const auto& object : world->objects())
        if (object && object->IsAlive() && object.get() != hero && object->GetComponent<ShadowFixed>())
            chaserShadow = true;
    EXPECT_TRUE(chaserShadow);
    // The board is instantiated directly, so its sparks can be tried without starting a run.
    GameObject* board = world->Instantiate("Skis001", Vec3::Zero(), Quat::Identity());
    auto* sparks = board->GetComponent<PlaySparksSkis>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_TRUE(sparks->parLeft && sparks->parRight);
    sparks->PlayParticle(true);
    // Both sides must be wired, but only the left one is checked for playing.
    EXPECT_TRUE(sparks->parLeft->GetComponent<ParticleSystem>()->isPlaying());
}

}  // namespace
}  // namespace qr
