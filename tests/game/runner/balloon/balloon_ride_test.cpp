// The balloon ride and the bonus road in the real main scene, on the small balloon world (a plain city
// whose last segment holds a balloon, a harbour with the road's ticket, a bonus road with the prize box):
// up, the swap at the top, down and the balloon left on its own timer; the take-off, the road, the prize
// and the way back from above; the ways off the road; the bounded waits; the prize draw; the platforms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/io/paths.h"
#include "engine/physics/collision.h"
#include "game/core/page_main_game.h"
#include "game/platform/device_info_fake.h"
#include "game/runner/balloon_ride.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/run_stats.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_effects_api.h"
#include "game/track/bonus_road_down.h"
#include "game/track/terrain_controller.h"
#include "scenes/game_scenes.h"
#include "tests/support/balloon_world.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Scene indices in the order of the small balloon world; they are compared with the terrain's
// indexScenesNow and the scenes listed in RunStats.
constexpr int kCity = 0, kHarbour = 1, kSkyway = 2;

// Fixture that starts the game through its "Loading" scene and leaves it in a running game on the
// city's track. The tests then mostly wait with Until for a state the game reaches by itself, and
// step in by hand only to force a case such as a crash or a fall.
class BalloonRideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        RunStats::Clear();
        // The in-memory store leaves no save behind. It has to be open and set, and the device key
        // chosen, before the guide value below can be saved.
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;
        // Past the swipe tutorial (saved under this device's key, as the game reads it).
        SaveLoadData::UseDeviceKey(device.device.id);
        Modules::profile.gameGuide = "NO";
        Modules::Save(Modules::profile.gameGuide);
        // The assets directory must point to the generated world before a scene is loaded from it.
        Paths::SetAssetsDir(testing::MakeBalloonWorld(dir.Path()));
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        RegisterGameScenes(*world);
        world->LoadSceneNow("Loading");
        // The scene's name alone is not enough: the wait goes on until a terrain controller exists
        // too, since the tests read it directly.
        ASSERT_TRUE(Until([&] { return world->activeScene() == "MainGame" && Terrain(); }, 60));
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ride = world->Find("MainCamera")->GetComponent<BalloonRide>();
        ASSERT_TRUE(page && ride);
        // The hero appears only some time after the scene, and must be there before the game is
        // started.
        ASSERT_TRUE(Until([] { return Modules::scene.mainCharacter.Get() != nullptr; }, 5));
        page->ClickPlayGame(true);
        ASSERT_TRUE(Until([] { return Modules::run.statusGame == StatusGame::play; }, 10));
    }
    // The world is destroyed while the store and the Modules state are still in place. Only then
    // are the global pointers cleared, so none is left pointing at a member of this fixture.
    void TearDown() override {
        world.reset();
        Modules::world = nullptr;
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        Paths::SetAssetsDir({});
    }
    // Checks before each step and once more after the last, so a condition that already holds
    // costs no frame. A limit of 5 seconds means up to 300 steps. The limit counts game time, not
    // real time.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            world->Step(1.0f / 60.0f);
        }
        return done();
    }
    // The condition never holds, so the full time is stepped through; 0.5 seconds are 30 steps.
    void Seconds(double seconds) {
        Until([] { return false; }, seconds);
    }
    static TerrainController* Terrain() { return TerrainController::current.Get(); }
    // Looked up afresh on each call and null while there is no main character. The tests use the
    // result unchecked because SetUp has already waited for the hero.
    HeroController* Hero() const {
        GameObject* hero = Modules::scene.mainCharacter.Get();
        return hero ? hero->GetComponent<HeroController>() : nullptr;
    }
    static StatusGame State() { return Modules::run.statusGame; }
    // Rides the balloon from the run's start to the landing in the harbour.
    void RideTheBalloon() {
        // A fatal check in a helper leaves only the helper: the calling test goes on, so a failure
        // here can cause further ones after it.
        ASSERT_TRUE(Until([] { return State() == StatusGame::flyScene; }, 30)) << "the balloon was taken";
        ASSERT_TRUE(Until([&] { return Hero()->isFlying; }, 20)) << "the top";
        // Returns while the landing clip is still playing, so the state need not be play yet when
        // the caller goes on.
        ASSERT_TRUE(Until([&] { return Hero()->mesAniRunNow == TypeAniRun::balloonDown; }, 20))
            << "the landing";
    }
    // From the run's start through the balloon to the road's ticket, until the hero runs on the road.
    void ReachTheRoad() {
        RideTheBalloon();
        ASSERT_TRUE(Until([] { return Modules::run.useBonus; }, 40)) << "the road's ticket";
        // The state play alone would also fit the normal track; together with useBonus it means
        // the effect is over and the hero runs on the road.
        ASSERT_TRUE(Until([] { return Modules::run.useBonus && State() == StatusGame::play; }, 20))
            << "on the road";
    }

    // Holds the generated assets. It is declared before the world, so it is destroyed after it.
    testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice device;
    std::unique_ptr<World> world;
    // Components of the scene's main camera, owned by the world and invalid once it is reset.
    PageMainGame* page = nullptr;
    BalloonRide* ride = nullptr;
};

TEST_F(BalloonRideTest, TheBalloonTakesTheHeroUpAndDownIntoAnotherScene) {
    ASSERT_EQ(Terrain()->indexScenesNow, kCity);
    ASSERT_TRUE(Until([] { return State() == StatusGame::flyScene; }, 30));
    HeroController* hero = Hero();
    // Kept as a pointer so that the same balloon can be followed after the hero has let go of it.
    GameObject* balloon = hero->myHotAirBalloon.Get();
    ASSERT_TRUE(balloon) << "a balloon in the hero's hands";
    EXPECT_EQ(balloon->transform()->parent(), hero->transform());
    ASSERT_TRUE(Until([&] { return hero->mesFlyBalloon; }, 5)) << "the lift clip ends in the ride up";
    auto* fog = Terrain()->GetComponent<IFogController>();
    EXPECT_TRUE(fog->enabled()) << "the height fog follows the ride";
    ASSERT_TRUE(Until([&] { return hero->isFlying; }, 20));
    // The top is reached exactly when the hero's height matches balloonHeight; only rounding is
    // tolerated.
    EXPECT_NEAR(hero->transform()->position().y, hero->balloonHeight, 1e-3);
    EXPECT_EQ(Terrain()->indexScenesNow, kHarbour) << "the scene changed at the top, unseen";

    ASSERT_TRUE(Until([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 20));
    EXPECT_FALSE(hero->myHotAirBalloon) << "the hands are free";
    EXPECT_TRUE(balloon->activeInHierarchy()) << "left behind on the ground";
    EXPECT_NE(balloon->transform()->parent(), hero->transform());
    EXPECT_FALSE(fog->enabled());
    ASSERT_TRUE(Until([] { return State() == StatusGame::play; }, 5)) << "the landing clip ends in the run";
    // Two scenes so far, in the order visited: the city and then the harbour.
    EXPECT_EQ(RunStats::counters.sceneCount, 2);
    EXPECT_EQ(RunStats::counters.scenes[0], kCity);
    EXPECT_EQ(RunStats::counters.scenes[1], kHarbour);

    // A crash or a revival cancels the hero's timers: the balloon left behind goes all the same.
    hero->CancelInvoke();
    // The wait starts at or after the landing, so the whole stay plus 0.2 s is certain to pass the
    // moment when the balloon goes.
    Seconds(BalloonRide::kBalloonStays + 0.2);
    EXPECT_FALSE(balloon->activeSelf()) << "gone on its own timer";
    EXPECT_EQ(balloon->transform()->parent(), ride->transform()) << "back with the ride, for the next one";
}

TEST_F(BalloonRideTest, ASecondBalloonSoonAfterALandingStaysInTheHands) {
    RideTheBalloon();
    HeroController* hero = Hero();
    // Another balloon at once (as a second pickup would give it), well within the first one's 3 s.
    GameObject* pickup = world->CreateObject("Pickup");
    // Placed at the hero, where a real pickup would be at the moment it is taken.
    pickup->transform()->SetPosition(hero->transform()->position());
    ride->TakeBalloon(*hero, *pickup);
    GameObject* second = hero->myHotAirBalloon.Get();
    ASSERT_TRUE(second);
    // Long enough for the first balloon's timer to run out while the second is still being held.
    Seconds(BalloonRide::kBalloonStays + 0.5);
    EXPECT_EQ(hero->myHotAirBalloon.Get(), second);
    EXPECT_TRUE(second->activeInHierarchy()) << "the first balloon's timer takes only the first balloon";
}

TEST_F(BalloonRideTest, TheBonusRoadPaysItsPrizeAndBringsTheHeroBackFromAbove) {
    RideTheBalloon();
    ASSERT_TRUE(Until([] { return Modules::run.useBonus; }, 40));
    EXPECT_EQ(State(), StatusGame::bonusEffect);
    HeroController* hero = Hero();
    GameObject* panel = Modules::scene.panelBGEffectBonus.Get();
    EXPECT_TRUE(panel->activeSelf()) << "the effect covers the screen";
    ASSERT_TRUE(Until([&] { return hero->hideMeshBonus; }, 5)) << "hidden once the screen is covered";
    EXPECT_EQ(panel->GetComponent<Animator>()->currentStateName(), "BGEffectBonusRoadClose")
        << "it covered the screen, and opens it again on the road";
    EXPECT_EQ(Terrain()->indexScenesNow, kSkyway);
    // The road starts in the middle lane, whichever lane the ticket was taken in.
    EXPECT_EQ(hero->transform()->position().x, 0);
    // Hiding works on the hero's children and not on the hero's own object, which must stay active
    // for the ride to go on.
    for (Transform* child : hero->transform()->children())
        EXPECT_FALSE(child->gameObject()->activeSelf()) << child->gameObject()->name();
    ASSERT_TRUE(Until([] { return State() == StatusGame::play; }, 20)) << "the road turned forward";
    EXPECT_FALSE(hero->hideMeshBonus);

    // The totals before the prize. The reward is drawn at random, so the test cannot know which of
    // them will change.
    const int keysBefore = Modules::profile.totalKey, boardsBefore = Modules::profile.totalSkis,
              startsBefore = Modules::profile.totalHeadStart,
              boostersBefore = Modules::profile.totalScoreBooster;
    ASSERT_TRUE(Until([] { return RunStats::counters.prizeBoxes == 1; }, 40)) << "the prize box";
    // Each comparison adds 1 if that total changed: if only the keys grew, the sum is 1 + 0 + 0 +
    // 0 = 1. Two rewards at once would give 2, and none would give 0.
    const int paid = (Modules::profile.totalKey != keysBefore) +
                     (Modules::profile.totalSkis != boardsBefore) +
                     (Modules::profile.totalHeadStart != startsBefore) +
                     (Modules::profile.totalScoreBooster != boostersBefore);
    EXPECT_EQ(paid, 1) << "exactly one reward";
    EXPECT_TRUE(hero->overBonusRoad);
    // Both parts are needed, since the state was also play on the road itself, with useBonus still
    // set.
    ASSERT_TRUE(Until([] { return State() == StatusGame::play && !Modules::run.useBonus; }, 10));
    EXPECT_EQ(Terrain()->indexScenesNow, kHarbour) << "back to the scene the road left";
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(hero->transform()->position().x, 0);
    EXPECT_GT(hero->transform()->position().y, hero->jumpCableHeight - 3) << "it falls in from above";
    EXPECT_TRUE(Modules::run.runAffterDownBonus);
    // City, harbour, bonus road and harbour again: coming back to a scene counts as another entry.
    EXPECT_EQ(RunStats::counters.sceneCount, 4);
}

TEST_F(BalloonRideTest, FallingOffTheRoadEndsTheRoadNotTheRun) {
    ReachTheRoad();
    HeroController* hero = Hero();
    hero->transform()->SetPosition({0, -6, 0});  // below the road's platforms
    // A single step must be enough for the fall to be noticed and turned into the way off the
    // road.
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(State(), StatusGame::bonusEffect) << "on the way off the road, not over";
    EXPECT_TRUE(hero->overBonusRoad);
    ASSERT_TRUE(Until([] { return State() == StatusGame::play && !Modules::run.useBonus; }, 10));
    EXPECT_EQ(Terrain()->indexScenesNow, kHarbour);
    EXPECT_EQ(RunStats::counters.prizeBoxes, 0);
}

// A panel whose animation never reaches its covered state delays the take-off and the way back; it
// never leaves the hero stuck in the air.
TEST_F(BalloonRideTest, ACoveringPanelThatNeverCoversOnlyDelaysTheRide) {
    GameObject* panel = Modules::scene.panelBGEffectBonus.Get();
    // Without its Animator the panel can never report the covered state, so both the take-off and
    // the way back have to run into their time limit.
    world->Destroy(panel->GetComponent<Animator>());
    ReachTheRoad();
    HeroController* hero = Hero();
    ride->SetDownBonusRoad(*hero, 1);  // a crash on the road
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
    // One second beyond the longest wait leaves room for the rest of the way back.
    ASSERT_TRUE(Until([] { return State() == StatusGame::play && !Modules::run.useBonus; },
                      BalloonRide::kMaxCoverWait + 1))
        << "carried on after the bounded wait";
}

TEST_F(BalloonRideTest, TheChaserComesBackAfterTheRoadOnlyWhenItWasNear) {
    ReachTheRoad();
    HeroController* hero = Hero();
    EnemyController* chaser = nullptr;
    // The chaser is found through the hero it follows, as the scene gives no direct reference to
    // it here.
    for (const auto& object : world->objects())
        if (object && object->IsAlive())
            if (auto* c = object->GetComponent<EnemyController>(); c && c->myHero.Get() == hero) chaser = c;
    ASSERT_TRUE(chaser);
    // The chaser counts as shown when at least one of its children is active; its own object says
    // nothing about that.
    auto shown = [&] {
        for (Transform* child : chaser->transform()->children())
            if (child->gameObject()->activeSelf()) return true;
        return false;
    };
    EXPECT_FALSE(shown()) << "no police on the bonus road";
    // Set by hand right before the road ends, because this distance decides whether the chaser
    // returns.
    Modules::run.distanceEnemy = 1;  // near at the moment the road ends
    ride->SetDownBonusRoad(*hero, 0);
    ASSERT_TRUE(Until([] { return State() == StatusGame::play; }, 5));
    EXPECT_TRUE(shown());
}

// Tests the draw on its own, without a world. The fixed seed makes the counts the same on every
// run, so the limits cannot fail by chance.
TEST(BalloonRidePrize, EachOfTheFourRewardsAQuarterOfTheTime) {
    Random random(42);
    // Kinds run from 1 to 4 and are used directly as the index, so entry 0 stays unused.
    int counts[5] = {};
    for (int i = 0; i < 4000; ++i) {
        const int kind = BalloonRide::DrawPrizeKind(random);
        // Fatal, because a kind outside the range would write past the counters.
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 4);
        ++counts[kind];
    }
    for (int kind = 1; kind <= 4; ++kind) {
        // An even draw gives 4000 / 4 = 1000 for each kind; the limits allow 10 percent either
        // way.
        EXPECT_GT(counts[kind], 900) << kind;
        EXPECT_LT(counts[kind], 1100) << kind;
    }
    EXPECT_EQ(BalloonRide::kPrizeAmounts[1], 15);
    EXPECT_EQ(BalloonRide::kPrizeAmounts[4], 7);
}

// A platform that sank on one pass is whole again when its segment comes back.
TEST(BonusRoadDownPlatform, IsBackInPlaceOnTheNextPass) {
    Modules::RestoreInitialValues();
    World world(3);
    GameObject* segment = world.CreateObject("Segment");
    GameObject* slab = world.CreateObject("Slab", segment->transform());
    // The offsets in x and z are not zero, so a reset to the segment's origin would not pass for a
    // return to the slab's own place.
    slab->transform()->SetLocalPosition({5, 0, 12});
    auto* sink = slab->AddComponent<BonusRoadDown>();
    sink->OnHeroTouch();
    // 240 steps are 4 seconds, enough for the slab to sink more than 50 units from its height of
    // 0.
    for (int i = 0; i < 240; ++i)
        world.Step(1.0f / 60.0f);
    ASSERT_LT(slab->transform()->localPosition().y, -50) << "it dropped away";
    // Switching the parent off and on is how a segment leaves and comes back; the slab itself is
    // never switched directly, so the reset has to work through its parent.
    segment->SetActive(false);
    segment->SetActive(true);
    // Compared exactly: the place must be put back as it was, not approached by moving up again.
    EXPECT_EQ(slab->transform()->localPosition(), (Vec3{5, 0, 12}));
    EXPECT_FALSE(sink->GetStatusTrap());
}

}  // namespace
}  // namespace qr
