// The authored track played as the streamer lays it: every pair of segments that can follow one another
// (alternatives included) is fair at every speed a run goes through, with the real hero's reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/pair_fairness.h"
#include "game/track/track_content.h"
#include "tests/game/track/hero_reach_probe.h"

namespace qr::testing {
namespace {

const TrackContent& Authored() {
    static TrackContent content = [] {
        TrackContent c;
        std::vector<ContentError> errors;
        EXPECT_TRUE(LoadTrackContent(QR_ASSETS_DIR "/track", c, errors));
        for (const auto& e : errors)
            ADD_FAILURE() << e.ToString();
        return c;
    }();
    return content;
}

// A pair made from segment text ("X" then "Y").
struct MadePair {
    TrackContent content;
    SegmentPair pair;
    explicit MadePair(const std::string& text) {
        std::vector<ContentError> errors;
        ParseSegmentsText(text, "pair.txt", content, errors);
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        pair = {content.FindSegment("X"), content.FindSegment("Y"), "test", 0};
    }
};

TEST(PairFairness, APickupWhereTheNextSegmentsTrainArrivesIsATrap) {
    const HeroReach reach = MeasureHeroReach(RunSpeeds(1).front());
    // The train drives toward the hero and meets it some 25 units before where it stands in Y: in X's
    // right lane, over the multiplier.
    const std::string train = "segment Y length=40\n  train lane=1 z=12 len=18 move=-0.2\nend\n";
    MadePair trap("segment X length=40\n  pickup xpoint lane=1 z=30\nend\n" + train);
    const PairVerdict verdict = CheckPair(trap.pair, reach);
    EXPECT_FALSE(verdict.fair);
    EXPECT_NE(verdict.reason.find("the pickup on line 2 of X"), std::string::npos) << verdict.reason;
    // Alone, X is fair; and with the multiplier in the left lane so is the pair.
    MadePair safe("segment X length=40\n  pickup xpoint lane=-1 z=30\nend\n" + train);
    EXPECT_TRUE(CheckPair(safe.pair, reach).fair) << CheckPair(safe.pair, reach).reason;
}

TEST(PairFairness, AGapTheHeroCrossesAtTheStartSpeedIsTooShortAtTheTopSpeed) {
    // Only the middle lane is open at the start; it closes 1.5 units after the right lane opens.
    MadePair gap(
        "segment X length=40\n  barrier block lane=-1 z=0 len=32\n  barrier block lane=1 z=0 len=19\n"
        "  barrier block lane=0 z=20.5 len=2\nend\nsegment Y length=40\nend\n");
    const std::vector<float> speeds = RunSpeeds(2);
    EXPECT_TRUE(CheckPair(gap.pair, MeasureHeroReach(speeds.front())).fair);
    const PairVerdict fast = CheckPair(gap.pair, MeasureHeroReach(speeds.back()));
    EXPECT_FALSE(fast.fair);
    EXPECT_NE(fast.reason.find("no way through from lane 0"), std::string::npos) << fast.reason;
}

TEST(PairFairness, ATrainsRoofIsReachedByItsRampNotByAJumpLevelWithIt) {
    // Trains in both side lanes, and one driving down the middle lane before they end: no ramp, no way.
    // (A jump tops out level with a roof; hanging there to slip sideways onto it is no way a player aims.)
    MadePair boxedIn(
        "segment X length=40\n  train lane=-1 z=6 len=20\n  train lane=1 z=6 len=20\nend\n"
        "segment Y length=40\n  train lane=0 z=14 len=14 move=-0.25\nend\n");
    const HeroReach reach = MeasureHeroReach(RunSpeeds(1).front());
    EXPECT_FALSE(CheckPair(boxedIn.pair, reach).fair);
    // With the driving train later, the middle lane is the way.
    MadePair later(
        "segment X length=40\n  train lane=-1 z=6 len=20\n  train lane=1 z=6 len=20\nend\n"
        "segment Y length=40\n  train lane=0 z=28 len=10 move=-0.25\nend\n");
    EXPECT_TRUE(CheckPair(later.pair, reach).fair) << CheckPair(later.pair, reach).reason;
}

TEST(PairFairness, PairsRunRoundNormalScenesAndTakeTheAlternativesTheSceneHas) {
    TrackContent content;
    std::vector<ContentError> errors;
    ParseSegmentsText(
        "segment A length=40\nend\nsegment B length=40 alt=D,E percent=50\nend\nsegment C length=40\nend\n"
        "segment D length=40\nend\nsegment E length=40\nend\n"
        "segment R0 length=40\nend\nsegment R1 length=40\nend\n",
        "s.txt", content, errors);
    ParseScenesText("scene town normal\ncodes A B C D\nscene road bonus\ncodes R0 R1\n", "scenes.txt",
                    content, errors);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    std::vector<std::string> laid;
    for (const SegmentPair& p : LaidPairs(content))
        laid.push_back(p.first->code + p.second->code);
    // E is no code of the scene, so the pool has none to lay; the bonus road does not run round.
    EXPECT_EQ(laid, (std::vector<std::string>{"AB", "AD", "BC", "DC", "CD", "DA", "R0R1"}));
}

TEST(PairFairness, TheHerosReachGrowsWithTheSpeed) {
    const std::vector<float> speeds = RunSpeeds(2);
    const HeroReach slow = MeasureHeroReach(speeds.front()), fast = MeasureHeroReach(speeds.back());
    const float slowDepth = slow.trackSpeed * slow.stepSeconds * static_cast<float>(slow.laneChangeSteps);
    const float fastDepth = fast.trackSpeed * fast.stepSeconds * static_cast<float>(fast.laneChangeSteps);
    EXPECT_NEAR(slowDepth, 4.7f, 0.5f);
    EXPECT_NEAR(fastDepth, 9.0f, 0.8f);
    EXPECT_GT(slow.jumpFeet.size(), 40u);
    float apex = 0;
    for (float y : slow.jumpFeet)
        apex = std::max(apex, y);
    EXPECT_NEAR(apex, 5, 0.1f);
    EXPECT_GT(slow.rollSteps, 10);
}

TEST(PairFairness, EveryPairTheStreamerCanLayIsFairAtEverySpeed) {
    const std::vector<SegmentPair> pairs = LaidPairs(Authored());
    ASSERT_GT(pairs.size(), 24u);
    int unfair = 0;
    for (float speed : RunSpeeds(3)) {
        const HeroReach reach = MeasureHeroReach(speed);
        for (const SegmentPair& pair : pairs) {
            const PairVerdict verdict = CheckPair(pair, reach);
            if (verdict.fair) continue;
            ++unfair;
            ADD_FAILURE() << pair.first->file << ":" << pair.first->line << ": " << pair.first->code
                          << " then " << pair.second->code << " (scene " << pair.scene << ") at speed "
                          << speed << " (" << reach.trackSpeed << " units/s): " << verdict.reason;
        }
    }
    EXPECT_EQ(unfair, 0);
}

}  // namespace
}  // namespace qr::testing
