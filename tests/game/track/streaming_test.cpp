// The streamer: recycling, wrap, alternatives, tutorial loop, speed ramp, score, saved position, bonus
// road, and that streaming makes no objects.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/state/modules.h"
#include "game/track/score_text.h"
#include "game/track/terrain_information.h"
#include "game/track/track_position.h"
#include "tests/game/track/track_fixture.h"

namespace qr::testing {
namespace {

// All segments are 5 long, so at 0.5 units a frame one passes every 10 frames. S2 gives way to X1
// at 100 percent, which leaves nothing to chance in the tests on alternatives.
const char* kSegments = R"(
segment S0 length=5
segment S1 length=5
segment S2 length=5 alt=X1 percent=100
segment S3 length=5
segment S4 length=5
segment S5 length=5
segment X1 length=5
segment T0 length=5
segment T1 length=5
segment U0 length=5 menu=no
segment U1 length=5 menu=no
segment U2 length=5 menu=no
segment U3 length=5 menu=no
segment U4 length=5 menu=no
segment U5 length=5 menu=no
)";
// The order of the codes gives the indexes the tests rely on: X1 is index 6 of the first scene,
// and the bonus road is scene 2.
const char* kScenes = R"(
scene first normal
codes S0 S1 S2 S3 S4 S5 X1
scene second normal
codes T0 T1
scene road bonus
codes U0 U1 U2 U3 U4 U5
)";

class Streaming : public ::testing::Test {
  protected:
    void SetUp() override {
        track.BuildPool();
        Modules::run.statusGame = StatusGame::play;
        // 0.5 track units per 0.02 s frame at speed 1.
        track.controller->numEditSpeed = 25;
        Modules::run.speedGame = 1;
    }
    TrackFixture track{kSegments, kScenes};
};

// The pool holds 7 + 2 + 6 = 15 segments, one built per step. A second fixture is needed because
// SetUp has already built the pool of the first.
TEST_F(Streaming, PoolBuildsOneSegmentPerPhysicsStepAndSurvivesTheSceneSwitch) {
    TrackFixture fresh{kSegments, kScenes};
    fresh.pool->CallStart();
    EXPECT_EQ(fresh.pool->totalObject, 15);
    for (int step = 1; step <= 15; ++step) {
        fresh.world.Step(0.02f);
        EXPECT_EQ(fresh.pool->runTime, step);
    }
    EXPECT_FLOAT_EQ(fresh.pool->GetPercent(), 1.0f);
    ASSERT_EQ(fresh.pool->listUseTerrain.size(), 3u);
    EXPECT_EQ(fresh.pool->listUseTerrain[0].listTerrain.size(), 7u);
    for (const auto& segment : fresh.pool->listUseTerrain[0].listTerrain)
        EXPECT_FALSE(segment->activeSelf());
    // The scene loaded here builds nothing, so a segment still present afterwards was kept through
    // the switch and not made anew.
    fresh.world.RegisterScene("MainGame", [](World&) {});
    fresh.world.LoadSceneNow("MainGame");
    EXPECT_TRUE(fresh.pool->listUseTerrain[2].listTerrain[5]);
}

TEST_F(Streaming, RecyclesAFiveUnitSegmentOnceItsCentrePassesMinus17_5) {
    Modules::profile.listCodeTerrain = "S0;S1;S2;S3";  // no alternative drawn
    track.controller->ResetTerrain();
    EXPECT_EQ(track.Codes(), "S0;S1;S2;S3");
    track.Frames(34);  // centre at -17
    EXPECT_EQ(track.Codes().substr(0, 2), "S0");
    track.Frames(1);  // centre at -17.5: recycled
    EXPECT_EQ(track.Codes().substr(0, 2), "S1");
    EXPECT_EQ(track.controller->listShowTerrain.size(), 4u);
    // The four centres started at 0, 5, 10 and 15 and have moved by 17.5, so the last old one
    // stands at -2.5 and the new one is laid 5 further on, at 2.5.
    EXPECT_FLOAT_EQ(track.controller->listShowTerrain.back()->transform()->position().z, 2.5f);
}

TEST_F(Streaming, WrapsAndTakesAnAlternativeOnlyOutsideTheProtectedRange) {
    track.controller->ResetTerrain();
    // percentRan 100 at index 2; X1 sits at index 6, outside 2..5, so it replaces S2.
    EXPECT_EQ(track.Codes(), "S0;S1;X1;S3");
    // 400 frames scroll 200 units, 40 segment lengths, so the list of seven codes is passed more
    // than once and the index has to return to the start.
    track.Frames(400);
    // Ten recycles later the list has wrapped past index 6 back to 0.
    std::string codes = track.Codes();
    EXPECT_NE(codes.find('S'), std::string::npos) << codes;
    EXPECT_LT(track.controller->runCodeTerrain, 7);
}

// The pool holds a single X1, so while that is on the track S2 keeps its own place in spite of the
// 100 percent.
TEST_F(Streaming, UsesTheBaseSegmentWhenTheAlternativeIsOnTheTrack) {
    // Index 6 (X1) is placed first, then the wrap reaches index 2 while X1 is still shown.
    Modules::profile.indexRunTerrain = 6;
    track.controller->ResetTerrain();
    EXPECT_EQ(track.Codes(), "X1;S0;S1;S2");
}

TEST_F(Streaming, TutorialCyclesOverTheFirstSegmentsWithoutScore) {
    Modules::profile.gameGuide = "YES";
    Modules::profile.listCodeTerrain = "S0;S1;S2;S3";
    track.controller->ResetTerrain();
    track.Frames(35 + 10 * 4 * 2);  // eight more recycles
    for (const auto& segment : track.controller->listShowTerrain) {
        const std::string& code = segment->GetComponent<TerrainInformation>()->codeTerrain;
        EXPECT_TRUE(code == "S0" || code == "S1" || code == "S2" || code == "X1" || code == "S3") << code;
    }
    // The whole scene has seven codes, so an index below 5 shows the shorter tutorial round. The
    // score stays 0 although the track has moved 57.5 units.
    EXPECT_LT(track.controller->runCodeTerrain, 5);
    EXPECT_EQ(Modules::run.scorePlayer, 0.0f);
}

// A tick comes every 150 frames of 0.02 s. The speed is compared with the maximum of 1.5 before
// the step is added, so 1.4995 still grows to 1.5005, and only the next tick brings it down to
// 1.5.
TEST_F(Streaming, SpeedRampsEveryThreeSecondsOfPlayAndStopsPastTheMaximum) {
    Modules::run.speedGame = 1.4985f;
    track.controller->numEditSpeed = 0;
    track.controller->stepSpeedMove = 0.001f;  // the component's own step (the scene climbs faster)
    track.controller->ResetTerrain();
    track.Frames(149);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.4985f);
    track.Frames(1);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.4995f);
    track.Frames(150);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.5005f);  // one step past the maximum
    track.Frames(150);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.5f);  // capped, and no further ticks
    track.Frames(300);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.5f);
}

TEST_F(Streaming, ScoreIsTheSumOfStepsTimesTheMultiplier) {
    // This keeps the first speed ramp out of the 110 frames run here, so each step stays 0.5.
    track.controller->timeChangeSpeed = 1000;
    track.controller->ResetTerrain();
    Modules::run.xPointPlayer = 3;
    track.Frames(100);  // 100 × 0.5 × 3
    EXPECT_NEAR(Modules::run.scorePlayer, 150.0f, 1e-3f);
    // The multiplier applies to new steps only: 10 × 0.5 × 1 adds 5 to the 150 already earned.
    Modules::run.xPointPlayer = 1;
    track.Frames(10);
    EXPECT_NEAR(Modules::run.scorePlayer, 155.0f, 1e-3f);
}

// Seven is the least width, not a limit: eight digits are kept whole. Halves go to the even
// neighbour, 2.5 to 2 but 3.5 to 4.
TEST(ScoreText, PadsToSevenDigitsAndRoundsHalvesToEven) {
    struct Case {
        double score;
        const char* text;
    } cases[] = {{1234, "0001234"}, {12345678, "12345678"}, {0, "0000000"},
                 {2.5, "0000002"},  {3.5, "0000004"},       {9999999.4, "9999999"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatScoreSeven(c.score), c.text) << c.score;
}

TEST_F(Streaming, SavedPositionRestoresTheSameCodesOffsetAndHeroHeight) {
    track.controller->ResetTerrain();
    // Recycles fall on frames 35, 45 and so on, so 123 stops between two of them, with the
    // segments at an offset that has to be restored.
    track.Frames(123);
    const std::string before = track.Codes();
    const float nearest = track.NearestZ();
    TrackPosition::UpdateIndexRunTerrain(*track.controller);
    EXPECT_EQ(Modules::profile.listCodeTerrain, before);
    EXPECT_EQ(Modules::profile.pointRunTerrain, nearest);
    // Through the saved text and back, as the next launch reads it.
    const float saved =
        TrackPosition::DecodeThousandths(TrackPosition::EncodeThousandths(Modules::profile.pointRunTerrain));
    // Rounding to thousandths can move the value by half of one, hence the tolerance.
    EXPECT_NEAR(saved, nearest, 0.0005f);
    Modules::profile.pointRunTerrain = saved;
    track.controller->ResetTerrain();
    EXPECT_EQ(track.Codes(), before);
    EXPECT_NEAR(track.NearestZ(), nearest, 0.0005f);
    EXPECT_EQ(Modules::profile.pointHeroTerrain, 0.0f);  // the hero's ground (no hero here: 0)
}

TEST(TrackPositionText, ThousandthsKeepTheSignAndRoundHalvesToEven) {
    EXPECT_EQ(TrackPosition::EncodeThousandths(-12.3456f), "-12346");
    EXPECT_EQ(TrackPosition::EncodeThousandths(0.0025f), "2");
    EXPECT_FLOAT_EQ(TrackPosition::DecodeThousandths("-12346"), -12.346f);
    EXPECT_FLOAT_EQ(TrackPosition::DecodeThousandths(""), 0.0f);
}

TEST_F(Streaming, BonusRoadSavesNothingRestorableAndReturnsToTheNormalScene) {
    track.controller->ResetTerrain();
    track.controller->SetBonusScene();
    EXPECT_EQ(track.controller->indexScenesNow, 2);
    EXPECT_EQ(track.controller->runFront, -1);
    EXPECT_EQ(Modules::run.speedGame, 0.0f);
    EXPECT_EQ(track.Codes(), "U5;U4;U3;U2;U1");  // the road's last segment on the hero, earlier ones behind
    EXPECT_FLOAT_EQ(track.NearestZ(), 0.0f);
    // The intro scrolls backward until the road's first segment is laid, then runs forward at the saved
    // speed.
    for (int i = 0; i < 600 && track.controller->runFront < 0; ++i)
        track.world.Step(0.02f);
    // If the loop ran out of its 600 steps, runFront is still negative and this check fails.
    EXPECT_EQ(track.controller->runFront, 1);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.0f);
    EXPECT_TRUE(Modules::run.startBonusRoad);
    const Vec4 point = track.controller->GetPointRunTerrain();
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    // An index of -1 leads back to scene 0, the one the run was in before the bonus road.
    track.controller->SetNewScene(-1);
    EXPECT_EQ(track.controller->indexScenesNow, 0);
    EXPECT_EQ(track.controller->runFront, 1);
}

TEST(StreamingContent, AMinuteOfStreamingMakesNoObjects) {
    TrackFixture track;
    track.BuildPool();
    Modules::run.statusGame = StatusGame::play;
    Modules::run.speedGame = Modules::tuning.maxSpeedGame;
    track.controller->ResetTerrain();
    track.Frames(10);
    // Counted after ten frames, so that objects made at the start are not held against the
    // streaming.
    const auto created = track.world.CreatedObjectCount();
    for (int i = 0; i < 60 * 60; ++i)
        track.world.Step(1.0f / 60.0f);
    EXPECT_EQ(track.world.CreatedObjectCount(), created);
    // A standing track would make no objects either; the score proves that it moved.
    EXPECT_GT(Modules::run.scorePlayer, 1000.0f);
}

}  // namespace
}  // namespace qr::testing
