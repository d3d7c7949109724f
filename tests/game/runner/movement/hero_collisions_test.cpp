// The runner's contacts on a hand-built track: sides, crashes by kind and the save-me delay, stumbles and
// the police distance, the hoverboard save, and a warm run that allocates nothing per frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/runner/panel_show_use_item.h"
#include "game/state/modules.h"
#include "game/track/barrier_information.h"
#include "game/track/never_fall_lift.h"
#include "tests/game/runner/movement/runner_track.h"
#include "tests/support/alloc_counter.h"

namespace qr::testing {
namespace {

class HeroCollisionsTest : public ::testing::Test {
  protected:
    void SetUp() override { track.Settle(); }
    HeroController& hero() { return *track.hero; }

    // A contact as the physics step reports it, with one point given in the hero collider's own frame.
    Collision ContactAt(GameObject& other, Vec3 localPoint) {
        Collision c;
        c.collider = other.GetComponent<Collider>();
        c.gameObject = &other;
        c.otherId = other.Id();
        c.thisCollider = hero().myCollider->GetComponent<Collider>();
        c.contactCount = 1;
        c.contacts[0].point = hero().myCollider->transform()->TransformPoint(localPoint);
        return c;
    }

    RunnerTrack track;
};

TEST_F(HeroCollisionsTest, ContactSidesFromTheLastContactPoint) {
    struct Case {
        const char* name;
        float objectX;     // x of the touched object (the hero's lane anchor is x = 0)
        TypeBarrier type;  // of its collision data
        bool rolling;
        Vec3 local;  // contact point in the hero collider's frame (half extents 0.5)
        TypeCollider want;
    };
    const Case cases[] = {
        {"under the feet", 0, TypeBarrier::normal, false, {0, -0.5f, 0}, TypeCollider::bottom},
        {"0.3 below centre upright", 5, TypeBarrier::normal, false, {0.5f, -0.3f, 0}, TypeCollider::right},
        {"0.3 below centre rolling", 5, TypeBarrier::normal, true, {0.5f, -0.3f, 0}, TypeCollider::bottom},
        {"left side, other lane", -5, TypeBarrier::normal, false, {-0.5f, 0, 0.2f}, TypeCollider::left},
        {"right side, other lane", 5, TypeBarrier::normal, false, {0.5f, 0, 0.2f}, TypeCollider::right},
        {"side, own lane: too late", 1, TypeBarrier::normal, false, {0.5f, 0, 0.2f}, TypeCollider::front},
        {"straight ahead", 0, TypeBarrier::normal, false, {0, 0, 0.5f}, TypeCollider::front},
        {"never-fall ahead in own lane",
         0,
         TypeBarrier::neverFall,
         false,
         {0, 0, 0.5f},
         TypeCollider::bottom},
        {"slow hurdle", 0, TypeBarrier::slowSpeed, false, {0, 0, 0.5f}, TypeCollider::slower},
    };
    Modules::profile.gameGuide =
        "YES";  // stumbles change nothing in the tutorial: only the sides are looked at
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = track.AddBarrier({.x = c.objectX, .z = 0.5f, .type = c.type});
        GameObject* part = object->transform()->GetChild(0)->gameObject();
        part->SetActive(false);  // only the reported contact counts, not the physics step's own
        hero().isDown = c.rolling;
        hero().OnCollisionEnter(ContactAt(*part, c.local));
        EXPECT_EQ(hero().typeCollider, c.want);
        hero().isDown = false;
        // Leave no bounce back or crash running for the next case.
        hero().doneBackHero = true;
        hero().mesStartBack = false;
        Modules::run.statusGame = StatusGame::play;
        track.world.Destroy(object);
        track.Frames(1);
    }
}

TEST_F(HeroCollisionsTest, WallsAlwaysCountAsSidesAndAFeetContactWellBelowATopIsAFrontHit) {
    track.AddWalls();
    GameObject* wall = track.world.Find("WallLeft");
    Modules::profile.gameGuide = "YES";
    hero().OnCollisionEnter(ContactAt(*wall, {0, 0, 0.5f}));
    EXPECT_EQ(hero().typeCollider, TypeCollider::left);
    hero().doneBackHero = true;
    hero().mesStartBack = false;

    // The feet touch a block whose top is 6: 0.5 up is far below the top, so it is a front hit.
    GameObject* block = track.AddBarrier({.x = 0, .z = 0.5f, .bottom = 0, .top = 6});
    GameObject* part = block->transform()->GetChild(0)->gameObject();
    part->SetActive(false);
    hero().OnCollisionEnter(ContactAt(*part, {0, -0.45f, 0}));
    EXPECT_EQ(hero().typeCollider, TypeCollider::front);
}

TEST_F(HeroCollisionsTest, CrashKindsSetTheStateAndTheSaveMeDelay) {
    struct Case {
        TypeFalling kind;
        StatusHero state;
        float delay;
    };
    const Case cases[] = {
        {TypeFalling::front, StatusHero::fallA, 1},
        {TypeFalling::back, StatusHero::fallA, 1},
        {TypeFalling::backScene, StatusHero::fallB, 2},
        {TypeFalling::policeCatch, StatusHero::fallC, 3},
    };
    track.conveyorSpeed = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameObject* block = track.AddBarrier({.x = 0, .z = 4, .bottom = 0, .top = 6, .falling = c.kind});
        track.FramesUntil([] { return Modules::run.statusGame == StatusGame::over; }, 60);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::over);
        EXPECT_EQ(hero().typeCollider, TypeCollider::front);
        EXPECT_EQ(hero().statusHero, c.state);
        if (c.kind == TypeFalling::policeCatch) {
            EXPECT_EQ(Modules::run.distanceEnemy, 0);
        }
        const int offers = track.services.runEnd.saveMeBoxes;
        track.Seconds(c.delay - 0.1f);
        EXPECT_EQ(track.services.runEnd.saveMeBoxes, offers);
        track.Seconds(0.15f);
        EXPECT_EQ(track.services.runEnd.saveMeBoxes, offers + 1) << "the save-me offer opens after the delay";

        // Revive for the next case.
        track.world.Destroy(block);
        Modules::RebornGame();
        hero().ReStart();
        track.Settle();
    }
}

TEST_F(HeroCollisionsTest, InARaceEveryCrashLeavesTheRoomAtOnceAndOffersNoSaveMe) {
    // The first to leave the room loses: a crash of a kind with a short save-me delay must not leave first
    // only because the other side's crash waited longer.
    for (TypeFalling kind :
         {TypeFalling::policeCatch, TypeFalling::backScene, TypeFalling::front, TypeFalling::back}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Modules::run.startViewOnline = true;
        const int leaves = track.services.raceRoom.leaves;
        hero().ColliderWithBarrier(kind);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::over);
        EXPECT_EQ(track.services.raceRoom.leaves, leaves + 1) << "left in the frame of the crash";
        track.Seconds(3.5f);
        EXPECT_EQ(track.services.raceRoom.leaves, leaves + 1);
        EXPECT_EQ(track.services.runEnd.saveMeBoxes, 0) << "no save-me in a race";
        Modules::RebornGame();
        hero().ReStart();
        track.Settle();
    }
}

TEST_F(HeroCollisionsTest, ASecondHitWhileTheRunIsOverDoesNotPushTheOfferBack) {
    hero().ColliderWithBarrier(TypeFalling::policeCatch);
    ASSERT_EQ(Modules::run.statusGame, StatusGame::over);
    track.Seconds(2.5f);
    hero().ColliderWithBarrier(TypeFalling::backScene);  // e.g. the bounce back meeting a barrier
    EXPECT_EQ(hero().statusHero, StatusHero::fallC);
    track.Seconds(0.6f);
    EXPECT_EQ(track.services.runEnd.saveMeBoxes, 1);
}

TEST_F(HeroCollisionsTest, AStumbleWithinFiveSecondsOfTheLastIsCaught) {
    struct Case {
        const char* name;
        int startDistance;  // 1 at the start of a run, 2 after a revival
        float gap;          // seconds from the first stumble to the second (< 0: only one)
        StatusGame want;
        int wantDistance;
    };
    const Case cases[] = {
        {"first stumble just after the start", 1, -1, StatusGame::over, 0},
        {"two stumbles 3 s apart", 2, 3, StatusGame::over, 0},
        {"two stumbles 6 s apart", 2, 6, StatusGame::play, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::RebornGame();
        hero().ReStart();
        track.Settle();
        Modules::run.distanceEnemy = c.startDistance;
        track.conveyorSpeed = 20;
        GameObject* first =
            track.AddBarrier({.x = 0, .z = 3, .bottom = 0, .top = 1, .type = TypeBarrier::slowSpeed});
        GameObject* second =
            c.gap > 0
                ? track.AddBarrier(
                      {.x = 0, .z = 3 + 20 * c.gap, .bottom = 0, .top = 1, .type = TypeBarrier::slowSpeed})
                : nullptr;
        track.Seconds(c.gap > 0 ? c.gap + 0.5f : 0.5f);
        EXPECT_EQ(Modules::run.statusGame, c.want);
        EXPECT_EQ(Modules::run.distanceEnemy, c.wantDistance);
        if (c.want == StatusGame::over) {
            EXPECT_EQ(hero().statusHero, StatusHero::fallC);
        }
        track.world.Destroy(first);
        if (second) track.world.Destroy(second);
        track.conveyorSpeed = 0;
    }
}

TEST_F(HeroCollisionsTest, TheHoverboardTakesTheCatchAndThePoliceFallsBack) {
    // The board's timer panel, and another power-up's beside it.
    GameObject* panels = track.world.CreateObject("ContainMesItems");
    Modules::scene.containMesItems = panels;
    auto panel = [&](TypeItems kind) {
        auto* p = track.world.CreateObject("Panel", panels->transform())->AddComponent<PanelShowUseItem>();
        p->codeItemNow = kind;
        p->totalTime = 500;
        return p;
    };
    PanelShowUseItem* board = panel(TypeItems::hoverboard);
    PanelShowUseItem* magnet = panel(TypeItems::magnet);
    Modules::run.useSkis = true;
    Modules::run.distanceEnemy = 1;
    hero().ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_EQ(Modules::run.distanceEnemy, 2);
    EXPECT_EQ(hero().statusHero, StatusHero::run);
    // The board is spent: its panel ends at the next step, and ends the board with it.
    EXPECT_EQ(board->runTimeCool, board->totalTime);
    EXPECT_TRUE(board->handleContent);
    EXPECT_EQ(magnet->runTimeCool, 0) << "only the board's panel goes";
}

TEST_F(HeroCollisionsTest, StumblesInTheTutorialNeverBringThePoliceNearer) {
    track.AddWalls();
    Modules::profile.gameGuide = "YES";
    Modules::run.stepGuide = 5;
    Modules::run.distanceEnemy = 1;
    hero().MoveLeft(false);
    track.FramesUntil([&] { return hero().doneMoveLeftRight; }, 60);
    hero().transform()->SetPosition({-7.6f, 0, 0});  // pressed to the wall as an outward swipe would be
    hero().numberLaneNew = -2;
    hero().mesStartMove = true;
    hero().doneMoveLeftRight = false;
    track.FramesUntil([&] { return !hero().doneBackHero; }, 30);
    EXPECT_EQ(Modules::run.distanceEnemy, 1);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
}

TEST_F(HeroCollisionsTest, ASideHitBouncesBackToTheLaneTheHeroCameFrom) {
    track.conveyorSpeed = 20;
    Modules::run.distanceEnemy = 2;
    // A long block in lane 1 beside the hero: a change to the right runs into its side.
    track.AddBarrier({.x = 5, .z = 0, .bottom = 0, .top = 6, .length = 30});
    track.Frames(1);
    hero().MoveRight(false);
    track.FramesUntil([&] { return !hero().doneBackHero; }, 30);
    EXPECT_EQ(hero().typeCollider, TypeCollider::right);
    track.FramesUntil([&] { return hero().doneBackHero; }, 60);
    EXPECT_FLOAT_EQ(track.HeroPosition().x, 0);
    EXPECT_EQ(hero().numberLaneOld, 0);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_EQ(Modules::run.distanceEnemy, 1);
}

TEST_F(HeroCollisionsTest, HoverboardSaveClearsObstaclesAndPickupsWithinItsRadius) {
    Modules::run.useSkis = true;
    Modules::run.speedGame = 0.5f;  // cleared radius 100 * 0.5 = 50
    track.AddWalls();
    GameObject* hit = track.AddBarrier({.x = 0, .z = 3, .bottom = 0, .top = 6});
    GameObject* near = track.AddBarrier({.x = 5, .z = 40, .bottom = 0, .top = 6});
    GameObject* far = track.AddBarrier({.x = -5, .z = 60, .bottom = 0, .top = 6});
    GameObject* coin = track.AddPickup(TypeItems::coin, 0, 30);
    GameObject* gate = track.AddPickup(TypeItems::nextGate, 0, 20);
    track.conveyorSpeed = 20;
    track.FramesUntil([&] { return !hit->activeSelf(); }, 60);
    track.conveyorSpeed = 0;
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_FALSE(near->activeSelf());
    EXPECT_TRUE(far->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_TRUE(track.world.Find("WallLeft")->activeSelf());
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_EQ(Modules::run.distanceEnemy, 2);
}

TEST_F(HeroCollisionsTest, ABounceBackIntoABarrierCrashesUnlessTheBarrierWasClearedMeanwhile) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared by a hoverboard save" : "still standing");
        Modules::RebornGame();
        hero().ReStart();
        track.Settle();
        // The barrier stands where the bounce back leads (it was collected when the bounce started).
        GameObject* barrier = track.AddBarrier({.x = -5, .z = 0, .bottom = 0, .top = 6, .length = 4});
        hero().transform()->SetPosition({-1, 0, 0});
        hero().oldPointBefore = {-5, 0, 0};
        hero().GetCollWhenBack();
        ASSERT_FALSE(hero().listCollCheck.empty());
        if (cleared) barrier->SetActive(false);
        hero().BackHero(1);
        track.FramesUntil([&] { return hero().doneBackHero || Modules::run.statusGame != StatusGame::play; },
                          120);
        EXPECT_EQ(Modules::run.statusGame, cleared ? StatusGame::play : StatusGame::over);
        track.world.Destroy(barrier);
    }
}

TEST_F(HeroCollisionsTest, HoverboardWallRideJumpsAndReturnsAtHalfSpeed) {
    track.AddWalls(true);
    Modules::run.useSkis = true;
    hero().MoveLeft(false);
    track.FramesUntil([&] { return hero().doneMoveLeftRight; }, 60);
    hero().MoveLeft(false);
    track.FramesUntil([&] { return hero().handleJumpSkisWall != 0; }, 30);
    EXPECT_EQ(hero().handleJumpSkisWall, 1);
    EXPECT_FALSE(hero().doneJumpHero);
    track.FramesUntil([&] { return !hero().doneBackHero; }, 120);  // the apex turns into the bounce back
    EXPECT_FLOAT_EQ(hero().speedBack, hero().numSpeedAct * hero().speedMoveBack * 0.5f);
    track.FramesUntil([&] { return hero().doneBackHero; }, 120);
    EXPECT_FLOAT_EQ(track.HeroPosition().x, -5);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
}

// The ramp and the train as the track builds them: the ramp a "never fall" slope, the train a box that
// crashes whoever runs into it, with a thin roof that lifts the hero the last step from the ramp's top.
struct RampAndTrain {
    GameObject* ramp;
    GameObject* train;
};
RampAndTrain AddRampBeforeTrain(RunnerTrack& track, float x, float rampNear) {
    GameObject* ramp = track.AddBarrier(
        {.x = x, .z = rampNear + 3, .bottom = 0, .top = 5, .length = 6, .type = TypeBarrier::neverFall});
    ramp->transform()->Find("Part")->gameObject()->AddComponent<NeverFallLift>()->slope = true;
    GameObject* train = track.AddBarrier(
        {.x = x, .z = rampNear + 16, .bottom = 0, .top = 5, .length = 20, .falling = TypeFalling::front});
    GameObject* roof = track.AddBarrier(
        {.x = x, .z = rampNear + 16, .bottom = 4.9f, .top = 5, .length = 20, .type = TypeBarrier::neverFall});
    roof->transform()->Find("Part")->gameObject()->AddComponent<NeverFallLift>();
    return {ramp, train};
}

TEST_F(HeroCollisionsTest, ARampLiftsTheHeroOntoTheTrainItStandsBefore) {
    for (float speed : {23.4f, 45.0f}) {
        SCOPED_TRACE(speed);
        RunnerTrack fresh;
        fresh.Settle();
        const RampAndTrain pieces = AddRampBeforeTrain(fresh, 0, 6);
        fresh.conveyorSpeed = speed;
        float highest = 0;
        // Up the ramp and along the roof: the run goes on, and the feet never sink into the train.
        fresh.FramesUntil(
            [&] {
                const float trainNear = pieces.train->transform()->position().z - 10;
                if (trainNear < -0.5f) highest = std::max(highest, fresh.HeroPosition().y);
                if (trainNear < 0 && trainNear > -19) {
                    EXPECT_GT(fresh.HeroPosition().y, 4.8f) << trainNear;
                }
                return trainNear < -19 || Modules::run.statusGame != StatusGame::play;
            },
            600);
        EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
        EXPECT_NEAR(highest, 5, 0.1f);
        // Off the train's end: down to the ground again, still running.
        fresh.Seconds(1.5f);
        EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
        EXPECT_NEAR(fresh.HeroPosition().y, 0, 0.05f);
    }
}

TEST_F(HeroCollisionsTest, BesideARampATrainInTheHerosLaneStillCrashes) {
    // The train in the hero's lane with the ramp in the next lane: running into the train's face ends it.
    AddRampBeforeTrain(track, 5, 6);
    track.AddBarrier({.x = 0, .z = 22, .bottom = 0, .top = 5, .length = 20, .falling = TypeFalling::front});
    track.conveyorSpeed = 25;
    track.FramesUntil([&] { return Modules::run.statusGame != StatusGame::play; }, 120);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over);
}

TEST_F(HeroCollisionsTest, ARollBarCrashesAStandingHero) {
    track.AddBarrier({.x = 0, .z = 6, .bottom = 2, .top = 4, .length = 1, .falling = TypeFalling::front});
    track.conveyorSpeed = 25;
    track.FramesUntil([&] { return Modules::run.statusGame != StatusGame::play; }, 60);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over);
}

TEST_F(HeroCollisionsTest, FlyingHeroesPassThroughEverything) {
    Modules::run.useRocket = true;
    track.conveyorSpeed = 20;
    track.AddBarrier({.x = 0, .z = 3, .bottom = 0, .top = 6, .falling = TypeFalling::front});
    track.Seconds(0.5f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
}

TEST_F(HeroCollisionsTest, AWarmRunAllocatesNothingPerFrame) {
    track.AddWalls();
    track.conveyorSpeed = 20;
    Modules::run.distanceEnemy = 2;
    auto round = [&] {
        hero().MoveLeft(true);
        track.Frames(20);
        hero().MoveLeft(true);  // into the wall: stumble, bounce back
        track.Frames(40);
        hero().MoveUp(true);
        track.Frames(70);
        hero().MoveDown(true);
        track.Frames(40);
        hero().MoveRight(true);
        track.Frames(20);
        track.Seconds(5.5f);  // the police falls back again
    };
    round();  // warm: the query lists and the scheduler reach their sizes
    AllocationScope scope;
    round();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
}

}  // namespace
}  // namespace qr::testing
