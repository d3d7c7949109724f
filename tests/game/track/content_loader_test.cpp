// The authored track data: errors name file and line, and every authored segment is fair.
#include <gtest/gtest.h>

#include <set>

#include "game/track/track_content.h"

namespace qr {
namespace {

std::vector<ContentError> ParseErrors(const std::string& text) {
    TrackContent content;
    std::vector<ContentError> errors;
    ParseSegmentsText(text, "bad.txt", content, errors);
    if (errors.empty()) ValidateTrackContent(content, errors);
    return errors;
}

TEST(TrackContentLoader, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"segment A length=40\n  barier jump lane=0 z=4\n", 2, "unknown keyword 'barier'"},
        {"segment A length=40\n\n  barrier jump lane=2 z=4\n", 3, "lane 2 out of range"},
        {"segment A length=forty\n", 1, "bad number 'forty'"},
        {"segment A length=40\n  coins line lane=0 z=x\n", 2, "bad number 'x'"},
        {"segment A length=40\n  pickup laser lane=0 z=4\n", 2, "unknown kind 'laser'"},
        {"segment A length=40\n  barrier jump lane=0 z=4 colour=red\n", 2, "unknown key 'colour'"},
        {"segment A length=40\n  barrier block lane=0 z=4\n  barrier jump lane=0 z=5\n", 3,
         "overlaps the object on line 2"},
        {"segment A length=40\n  barrier jump lane=0 z=4\n  coins line lane=0 z=4 count=1\n", 3,
         "inside the obstacle on line 2"},
        {"segment A length=40\n  barrier jump lane=0 z=39.5\n", 2, "outside the segment"},
        {"segment A length=40\n  pickup magnet lane=0 z=4 other=nope\n", 2, "unknown instead label 'nope'"},
        {"segment A length=40\n  barrier block lane=-1 z=10\n  barrier block lane=0 z=10\n  barrier block "
         "lane=1 z=10\n",
         1, "is unfair"},
        {"segment A length=40\n  barrier block lane=0 z=34\n", 2, "of the segment's end"},
        {"segment A length=40\n  barrier jump lane=0 z=10\n  barrier roll lane=0 z=14\n", 3, "too close"},
        {"  barrier jump lane=0 z=4\n", 1, "outside a segment"},
    };
    for (const Case& c : cases) {
        const auto errors = ParseErrors(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].file, "bad.txt");
        EXPECT_EQ(errors[0].line, c.line) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.words), std::string::npos) << errors[0].ToString();
    }
}

TEST(TrackContentLoader, SceneErrorsNameTheFileAndLine) {
    TrackContent content;
    std::vector<ContentError> errors;
    ParseSegmentsText("segment A00 length=40\n", "s.txt", content, errors);
    ParseScenesText("scene city normal\ncodes A00 Z99\nscen x bonus\n", "scenes.txt", content, errors);
    ValidateTrackContent(content, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].ToString(), "scenes.txt:3: unknown keyword 'scen'");
    EXPECT_EQ(errors[1].ToString(), "scenes.txt:1: scene city: unknown segment code Z99");
}

TEST(TrackContentLoader, AMovingTrainBlocksItsWholeLane) {
    SegmentSpec segment;
    segment.length = 40;
    TrackObjectSpec train;
    train.kind = TrackObjectKind::train;
    train.lane = 0;
    train.z = 20;
    train.length = 10;
    train.speedMove = -0.2f;
    segment.objects.push_back(train);
    EXPECT_TRUE(CheckFairness(segment).fair);
    for (int lane : {-1, 1}) {
        TrackObjectSpec block;
        block.kind = TrackObjectKind::barrier;
        block.shape = BarrierShape::block;
        block.lane = lane;
        block.z = 4;
        block.length = 2;
        segment.objects.push_back(block);
    }
    EXPECT_FALSE(CheckFairness(segment).fair);
}

TEST(AuthoredTrack, LoadsWithoutErrorsAndEverySegmentIsFair) {
    TrackContent content;
    std::vector<ContentError> errors;
    EXPECT_TRUE(LoadTrackContent(QR_ASSETS_DIR "/track", content, errors));
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    int normal = 0, bonus = 0;
    for (const SceneSpec& scene : content.scenes) {
        if (scene.bonus)
            ++bonus;
        else if (scene.codes.size() >= 12)
            ++normal;
    }
    EXPECT_GE(normal, 2);
    EXPECT_GE(bonus, 1);
    std::set<int> items, barrierTypes;
    bool movingTrain = false, standingTrain = false, wallLeft = false, wallRight = false, roof = false,
         arc = false, roofCoins = false, alternatives = false, sinking = false;
    for (const SegmentSpec& s : content.segments) {
        const FairnessResult fair = CheckFairness(s);
        EXPECT_TRUE(fair.fair) << s.file << ":" << s.line << " " << s.code << " " << fair.reason;
        alternatives = alternatives || (!s.alternatives.empty() && s.percentRan > 0);
        for (const TrackObjectSpec& o : s.objects) {
            if (o.kind == TrackObjectKind::pickup) items.insert(static_cast<int>(o.item));
            if (o.kind == TrackObjectKind::coins) items.insert(static_cast<int>(TypeItems::coin));
            if (o.IsSolidInLane()) barrierTypes.insert(static_cast<int>(o.typeBarrier));
            movingTrain = movingTrain || (o.kind == TrackObjectKind::train && o.speedMove < 0);
            standingTrain = standingTrain || (o.kind == TrackObjectKind::train && o.speedMove == 0);
            wallLeft = wallLeft || (o.kind == TrackObjectKind::wall && o.leftSide);
            wallRight = wallRight || (o.kind == TrackObjectKind::wall && !o.leftSide);
            roof = roof || o.kind == TrackObjectKind::roof;
            arc = arc || (o.kind == TrackObjectKind::coins && o.pattern == CoinPattern::arc);
            roofCoins = roofCoins || (o.kind == TrackObjectKind::coins && o.pattern == CoinPattern::roof);
            sinking = sinking || (o.kind == TrackObjectKind::platform && o.percentShow > 0);
        }
    }
    EXPECT_EQ(items.size(), 20u) << "every pickup kind appears";
    EXPECT_EQ(barrierTypes.size(), 4u) << "every barrier type appears";
    EXPECT_TRUE(movingTrain && standingTrain && wallLeft && wallRight && roof && arc && roofCoins &&
                alternatives && sinking);
}

}  // namespace
}  // namespace qr
