// The runner's lane changes, jumps, roll and swipe buffer on a hand-built track in a real world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/state/modules.h"
#include "tests/game/runner/movement/runner_track.h"

namespace qr::testing {
namespace {

class HeroMovementTest : public ::testing::Test {
  protected:
    void SetUp() override { track.Settle(); }
    HeroController& hero() { return *track.hero; }
    // Frames until the running lane change (or bounce back) is over.
    int UntilSettled(int maxFrames = 120) {
        return track.FramesUntil([&] { return hero().doneMoveLeftRight && hero().doneBackHero; }, maxFrames);
    }
    RunnerTrack track;
};

TEST_F(HeroMovementTest, LanesLieAtMinusFiveZeroAndFiveAndAChangeTakesAFifthOfASecond) {
    EXPECT_NEAR(track.HeroPosition().x, 0, 1e-4f);
    EXPECT_NEAR(track.HeroPosition().y, 0, 0.05f);

    hero().MoveLeft(false);
    const int frames = UntilSettled();
    EXPECT_LE(frames, 13);  // 5 units at 25 units per second, counted in 1/60 s frames
    EXPECT_GE(frames, 11);
    EXPECT_EQ(hero().numberLaneOld, -1);
    EXPECT_FLOAT_EQ(track.HeroPosition().x, -5);
    EXPECT_FLOAT_EQ(track.HeroPosition().z, 0);
    EXPECT_FLOAT_EQ(hero().GetOldPoint().x, -5);

    hero().MoveRight(false);
    UntilSettled();
    hero().MoveRight(false);
    UntilSettled();
    EXPECT_EQ(hero().numberLaneOld, 1);
    EXPECT_FLOAT_EQ(track.HeroPosition().x, 5);
}

TEST_F(HeroMovementTest, OutwardSwipeHitsTheSideWallStumblesAndBouncesBack) {
    track.AddWalls();
    Modules::run.distanceEnemy = 2;
    hero().MoveLeft(false);
    UntilSettled();
    ASSERT_EQ(hero().numberLaneOld, -1);

    hero().MoveLeft(false);  // toward lane -2, where the wall stands
    EXPECT_EQ(hero().numberLaneNew, -2);
    track.FramesUntil([&] { return !hero().doneBackHero; }, 30);
    EXPECT_EQ(hero().typeCollider, TypeCollider::left);
    EXPECT_EQ(Modules::run.distanceEnemy, 1);    // the police came nearer
    EXPECT_EQ(Modules::run.speedAddMoreUse, 0);  // the track holds during the bounce back
    UntilSettled();
    EXPECT_FLOAT_EQ(track.HeroPosition().x, -5);
    EXPECT_EQ(hero().numberLaneOld, -1);
    EXPECT_EQ(Modules::run.speedAddMoreUse, 1);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
}

TEST_F(HeroMovementTest, WithoutAWallTheOutwardMoveStopsAtMinusTenAndTheNextLeavesTheWorld) {
    hero().MoveLeft(false);
    UntilSettled();
    hero().MoveLeft(false);
    UntilSettled();
    EXPECT_FLOAT_EQ(track.HeroPosition().x, -10);  // still inside: only x < -10 ends the run
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);

    // In a race the fall is the end of the race: the falling player leaves the room at once (and so loses,
    // the other side winning); the race's result screen follows, not the pages of an ordinary run.
    Modules::run.startViewOnline = true;
    hero().MoveLeft(false);
    track.Seconds(0.5f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over);
    EXPECT_EQ(track.services.raceRoom.leaves, 1);
    EXPECT_EQ(track.services.raceRoom.resets, 0);
    EXPECT_EQ(track.services.runEnd.gameOvers, 0);
}

TEST_F(HeroMovementTest, LeavingTheWorldOutsideARaceEndsTheRunWithItsPages) {
    hero().MoveLeft(false);
    UntilSettled();
    hero().MoveLeft(false);
    UntilSettled();
    hero().MoveLeft(false);
    track.Seconds(0.5f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over);
    EXPECT_EQ(track.services.raceRoom.leaves, 0);
    EXPECT_EQ(track.services.runEnd.gameOvers, 1);
}

TEST(HeroWorldEdge, TheWorldEndsJustPastTenToEitherSide) {
    const struct {
        float x;
        bool inside;
    } cases[] = {{10, true}, {-10, true}, {10.01f, false}, {-10.01f, false}, {9.99f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        RunnerTrack track;
        track.Settle();
        track.AddStatic("WideGround", {0, -0.5f, 0}, {40, 1, 40}, "TPW-Terrain");
        track.hero->transform()->SetPosition({c.x, 0, 0});
        track.Frames(2);
        EXPECT_EQ(Modules::run.statusGame == StatusGame::play, c.inside);
    }
}

TEST_F(HeroMovementTest, FallingBelowTheWorldEndsTheRun) {
    track.world.Find("Ground")->SetActive(false);
    track.FramesUntil([] { return Modules::run.statusGame != StatusGame::play; }, 60 * 10);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over);
    EXPECT_LT(track.HeroPosition().y, -50);
}

TEST_F(HeroMovementTest, OutwardSwipeIsIgnoredDuringTheTutorialAndFlights) {
    hero().MoveLeft(false);
    UntilSettled();
    Modules::profile.gameGuide = "YES";
    Modules::run.stepGuide = 5;
    hero().MoveLeft(true);
    EXPECT_TRUE(hero().doneMoveLeftRight);
    EXPECT_EQ(hero().addMoreMove, 0);
    Modules::profile.gameGuide = "NO";
    Modules::run.useCable = true;
    hero().MoveLeft(false);
    EXPECT_TRUE(hero().doneMoveLeftRight);
}

TEST_F(HeroMovementTest, SwipesDuringALaneChangeAreBufferedAndTheLatestWins) {
    hero().MoveLeft(false);
    hero().MoveLeft(true);
    EXPECT_EQ(hero().addMoreMove, 1);
    hero().MoveRight(true);  // replaces the buffered left
    EXPECT_EQ(hero().addMoreMove, 2);
    // Lane -1 reached: the buffered right starts in the same frame.
    track.FramesUntil([&] { return hero().numberLaneOld == -1; }, 60);
    EXPECT_FALSE(hero().doneMoveLeftRight);
    EXPECT_EQ(hero().numberLaneNew, 0);
    EXPECT_EQ(hero().addMoreMove, 0);
    UntilSettled();
    EXPECT_EQ(hero().numberLaneOld, 0);
    EXPECT_FLOAT_EQ(track.HeroPosition().x, 0);
}

TEST_F(HeroMovementTest, ABufferedOutwardSwipeAtAnOuterLaneIsDropped) {
    hero().MoveLeft(false);
    hero().MoveLeft(true);
    UntilSettled();
    track.Frames(30);
    EXPECT_EQ(hero().numberLaneOld, -1);
    EXPECT_TRUE(hero().doneMoveLeftRight);
}

TEST_F(HeroMovementTest, AJumpDuringALaneChangeIsCarriedOutAtOnce) {
    hero().MoveRight(false);
    track.Frames(2);
    hero().MoveUp(true);
    EXPECT_FALSE(hero().doneJumpHero);
    EXPECT_EQ(hero().statusHero, StatusHero::jump);
    EXPECT_EQ(hero().addMoreMove, 0);
    UntilSettled();
    EXPECT_EQ(hero().numberLaneOld, 1);
    EXPECT_GT(track.HeroPosition().y, 1);  // still in the air
}

// The movement flags read as states follow a lane change, a jump and a roll through their phases.
TEST_F(HeroMovementTest, MotionStatesFollowALaneChangeAJumpAndARoll) {
    auto sideways = [&] { return hero().Motion().sideways; };
    auto vertical = [&] { return hero().Motion().vertical; };
    EXPECT_EQ(sideways(), SidewaysMotion::inLane);
    EXPECT_EQ(vertical(), VerticalMotion::onGround);

    hero().MoveLeft(false);
    EXPECT_EQ(sideways(), SidewaysMotion::changingLane);
    track.FramesUntil([&] { return sideways() == SidewaysMotion::inLane; }, 60);
    EXPECT_EQ(sideways(), SidewaysMotion::inLane);

    hero().MoveUp(false);
    EXPECT_EQ(vertical(), VerticalMotion::rising);
    track.FramesUntil([&] { return vertical() == VerticalMotion::falling; }, 120);
    EXPECT_EQ(vertical(), VerticalMotion::falling);
    track.FramesUntil([&] { return vertical() == VerticalMotion::onGround; }, 120);
    EXPECT_EQ(vertical(), VerticalMotion::onGround);

    hero().MoveDown(false);
    EXPECT_EQ(vertical(), VerticalMotion::rolling);
    track.FramesUntil([&] { return vertical() == VerticalMotion::onGround; }, 120);
    EXPECT_EQ(vertical(), VerticalMotion::onGround);
}

TEST_F(HeroMovementTest, JumpHangTimesByKind) {
    struct Case {
        const char* name;
        bool power, jumper;
        float apex;  // absolute height reached
        float hang;  // seconds at the apex before the drop
    };
    const Case cases[] = {
        {"normal", false, false, 5, 0.2f},
        {"super jump", true, false, 7, 0.5f},
        {"trampoline", false, true, 20, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::run.usePower = c.power;
        Modules::run.useJumper = c.jumper;
        if (c.jumper)
            hero().JumpHero();
        else
            hero().MoveUp(false);
        ASSERT_FALSE(hero().doneJumpHero);
        EXPECT_FLOAT_EQ(hero().maxHeightJump, c.apex);
        track.FramesUntil([&] { return track.HeroPosition().y >= c.apex - 1e-4f; }, 60 * 5);
        const int hang = track.FramesUntil([&] { return !hero().mesStartJump; }, 60 * 5);
        EXPECT_NEAR(hang * kFrame, c.hang, 1.5f * kFrame);
        EXPECT_TRUE(hero().checkFalling);
        // Down again and landed: running.
        track.FramesUntil([&] { return hero().doneJumpHero && !hero().checkFalling; }, 60 * 5);
        EXPECT_NEAR(track.HeroPosition().y, 0, 0.05f);
        EXPECT_EQ(hero().statusHero, StatusHero::run);
        EXPECT_FALSE(Modules::run.useJumper);  // the trampoline ends with its drop
        track.Frames(60);
    }
}

TEST_F(HeroMovementTest, SuperJumpBecomesANormalJumpUnderALowCeiling) {
    struct Case {
        const char* name;
        float ceiling;  // underside height; < 0: none
        float apex;
    };
    // The super jump reaches 7; the head needs 3.6 more.
    const Case cases[] = {{"no ceiling", -1, 7},
                          {"ceiling at 11", 11, 7},
                          {"ceiling at 10.5", 10.5f, 5},
                          {"ceiling at 9", 9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* roof = c.ceiling > 0 ? track.AddCeiling(c.ceiling) : nullptr;
        track.Frames(1);
        Modules::run.usePower = true;
        hero().MoveUp(false);
        EXPECT_FLOAT_EQ(hero().maxHeightJump, c.apex);
        track.FramesUntil([&] { return hero().doneJumpHero && !hero().checkFalling; }, 60 * 5);
        track.Frames(60);
        if (roof) track.world.Destroy(roof);
    }
}

TEST_F(HeroMovementTest, ARollInTheAirStopsTheAscentAndSlamsTheHeroDown) {
    hero().MoveUp(false);
    track.Frames(10);
    const float y = track.HeroPosition().y;
    ASSERT_GT(y, 1);
    hero().MoveDown(false);
    EXPECT_TRUE(hero().isDown);
    EXPECT_FALSE(hero().mesStartJump);
    EXPECT_TRUE(hero().doneJumpHero);
    Rigidbody* body = track.heroObject->GetComponent<Rigidbody>();
    EXPECT_NEAR(body->velocity().y, -20 * Modules::run.speedGame * hero().numSpeedAct, 1e-3f);
    // The collider is halved with its feet kept on the ground.
    Transform* collider = hero().myCollider->transform();
    EXPECT_FLOAT_EQ(collider->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(collider->localPosition().y, 0.75f);
    const int down = track.FramesUntil([&] { return track.HeroPosition().y < 0.05f; }, 60);
    EXPECT_LT(down, 12);  // far faster than gravity alone from that height
    // The roll ends with its clip (0.5 s): full height again, running.
    track.FramesUntil([&] { return !hero().isDown; }, 60);
    EXPECT_FLOAT_EQ(collider->localScale().y, 3);
    EXPECT_FLOAT_EQ(collider->localPosition().y, 1.5f);
    EXPECT_EQ(hero().statusHero, StatusHero::run);
}

TEST_F(HeroMovementTest, ARollPassesUnderAHighBarAndASwipeUpDuringItIsCarriedOut) {
    track.conveyorSpeed = 20;
    track.AddBarrier({.x = 0, .z = 6, .bottom = 2, .top = 4, .length = 1, .falling = TypeFalling::front});
    hero().MoveDown(false);
    track.Seconds(0.45f);  // the bar passes over the rolled hero
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    hero().MoveUp(false);  // a jump ends the roll early
    EXPECT_FALSE(hero().isDown);
    EXPECT_FALSE(hero().doneJumpHero);
}

TEST_F(HeroMovementTest, RunningOffARaisedSurfaceFallsAndLands) {
    // The hero stands on a block 7 high (more than the 5.5 the ground check looks down), then it runs out.
    track.AddBarrier({.x = 0, .z = 0, .bottom = 0, .top = 7, .length = 6, .type = TypeBarrier::neverFall});
    hero().transform()->SetPosition({0, 7.2f, 0});
    track.Frames(30);
    ASSERT_NEAR(track.HeroPosition().y, 7, 0.1f);
    ASSERT_EQ(hero().statusHero, StatusHero::run);
    track.conveyorSpeed = 20;
    track.FramesUntil([&] { return hero().statusHero == StatusHero::fall; }, 60);
    EXPECT_EQ(hero().statusHero, StatusHero::fall);
    EXPECT_TRUE(hero().checkFalling);
    track.FramesUntil([&] { return hero().statusHero == StatusHero::run; }, 120);
    EXPECT_NEAR(track.HeroPosition().y, 0, 0.05f);
}

TEST_F(HeroMovementTest, GroundNearTheMiddleLaneSkipsObstacles) {
    EXPECT_NEAR(hero().GetGroundNear(), 0, 1e-4f);
    // A jump barrier over the middle lane is skipped; a raised terrain slab under it is the answer.
    track.AddStatic("Slab", {0, 1.5f, 0}, {17, 1, 40}, "TPW-Terrain");
    track.AddBarrier({.x = 0, .z = 0, .bottom = 2, .top = 3.5f});
    hero().transform()->SetPosition({0, 6, 0});
    track.Frames(1);
    hero().transform()->SetPosition({0, 6, 0});
    EXPECT_NEAR(hero().GetGroundNear(), 2, 1e-4f);
}

TEST_F(HeroMovementTest, TutorialStepsAdvanceWithTheExpectedSwipes) {
    Modules::profile.gameGuide = "YES";
    Modules::run.stepGuide = 0;
    hero().MoveLeft(false);
    EXPECT_EQ(Modules::run.stepGuide, 1);
    UntilSettled();
    hero().MoveRight(false);
    EXPECT_EQ(Modules::run.stepGuide, 2);
    UntilSettled();
    hero().MoveUp(false);
    EXPECT_EQ(Modules::run.stepGuide, 3);
    track.FramesUntil([&] { return hero().doneJumpHero && !hero().checkFalling; }, 120);
    track.Frames(60);
    hero().MoveDown(false);
    EXPECT_EQ(Modules::run.stepGuide, 4);
}

TEST_F(HeroMovementTest, DisplayCopiesIgnoreEveryMove) {
    GameObject* copy = track.world.Instantiate("Hero001", {20, 0, 0}, Quat::Identity());
    auto* shown = copy->GetComponent<HeroController>();
    shown->SetupShowMenu(1);
    track.Frames(1);
    EXPECT_EQ(copy->GetComponent<Rigidbody>(), nullptr);
    shown->MoveLeft(true);
    shown->MoveUp(true);
    shown->MoveDown(true);
    shown->ReStart();
    track.Frames(5);
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 20);
    EXPECT_EQ(shown->addMoreMove, 0);
}

}  // namespace
}  // namespace qr::testing
