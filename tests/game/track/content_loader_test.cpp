// The authored track data: errors name file and line, and every authored segment is fair.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/track/track_content.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Parses the text and validates it only if parsing found nothing, so the first error of a badly
// formed text is about its form. The file name is just a label for the messages; nothing is read
// from disk.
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
        // Has to stop the test when the list is empty, because the next checks read errors[0].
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
    // A negative speed makes the train move, so it counts as filling lane 0 along the whole
    // segment and not just the stretch around z=20. With the other two lanes open the segment is
    // still fair.
    train.speedMove = -0.2f;
    segment.objects.push_back(train);
    EXPECT_TRUE(CheckFairness(segment).fair);
    for (int lane : {-1, 1}) {
        TrackObjectSpec block;
        block.kind = TrackObjectKind::barrier;
        block.shape = BarrierShape::block;
        block.lane = lane;
        // The blocks stand near z=4, well away from the train's own place. If the train were
        // standing still, lane 0 would be free there; because it moves, no lane is left.
        block.z = 4;
        block.length = 2;
        segment.objects.push_back(block);
    }
    EXPECT_FALSE(CheckFairness(segment).fair);
}

// Every number of the format has a range; a number outside it is an error on its line and is not kept, so
// the checks never see it (length=1e30 used to overflow the sampler, length=1e7 to stall it for seconds).
TEST(TrackContentLoader, NumbersOutsideTheirRangeAreErrorsOnTheirLine) {
    // The rows cover each kind of number at a huge, negative or barely wrong value. 2147483648
    // does not fit an int and is therefore a bad number, while 65 is read properly and then fails
    // the range of 1 to 64. "+-4" is refused for its two signs.
    struct Case {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"segment A length=1e30\n", 1, "length 1e30 out of range (above 0, at most 400)"},
        {"segment A length=1e7\n", 1, "length 1e7 out of range"},
        {"segment A length=0\n", 1, "length 0 out of range"},
        {"segment A length=-40\n", 1, "length -40 out of range"},
        {"segment A length=40 percent=1e9\n", 1, "percent must be 0 to 100"},
        {"segment A length=40\n  barrier jump lane=0 z=1e30\n", 2, "z 1e30 out of range (0 to 400)"},
        {"segment A length=40\n  barrier jump lane=0 z=-1\n", 2, "z -1 out of range"},
        {"segment A length=40\n  train lane=0 z=1 len=1e30\n", 2, "len 1e30 out of range"},
        {"segment A length=40\n  pickup key lane=0 z=1 y=1e30\n", 2, "y 1e30 out of range (-20 to 100)"},
        {"segment A length=40\n  coins line lane=0 z=1 step=1e30\n", 2, "step 1e30 out of range"},
        {"segment A length=40\n  coins arc lane=0 z=1 height=-1e30\n", 2, "height -1e30 out of range"},
        {"segment A length=40\n  coins line lane=0 z=1 count=2147483648\n", 2, "bad number '2147483648'"},
        {"segment A length=40\n  coins line lane=0 z=1 count=65\n", 2, "count 65 out of range (1 to 64)"},
        {"segment A length=40\n  train lane=0 z=1 move=-1e30\n", 2, "move -1e30 out of range (-10 to 0)"},
        {"segment A length=40\n  train lane=0 z=1 move=0.5\n", 2, "move 0.5 out of range"},
        {"segment A length=40\n  barrier jump lane=0 z=+-4\n", 2, "bad number '+-4'"},
    };
    for (const Case& c : cases) {
        TrackContent content;
        std::vector<ContentError> errors;
        ParseSegmentsText(c.text, "big.txt", content, errors);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file and line.
        EXPECT_EQ(errors[0].ToString().rfind("big.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.words), std::string::npos) << errors[0].ToString();
        // What was kept is sane, so the checks after parsing finish at once.
        ValidateTrackContent(content, errors);
        // A refused length is not stored, so whatever segments remain are within the limit and
        // validation has a bounded amount of work.
        for (const SegmentSpec& s : content.segments)
            EXPECT_LE(s.length, TrackLimits::kMaxSegmentLength);
    }
}

TEST(TrackContentLoader, ASegmentBuiltWithAHugeLengthIsUnfairNotACrash) {
    SegmentSpec segment;
    // These lengths are set directly and never pass the parser's range check, so CheckFairness has
    // to refuse them itself before it samples the segment.
    for (float length : {1e30f, 1e7f, -1.0f}) {
        segment.length = length;
        const FairnessResult fair = CheckFairness(segment);
        EXPECT_FALSE(fair.fair) << length;
        EXPECT_NE(fair.reason.find("length out of range"), std::string::npos) << fair.reason;
    }
}

TEST(TrackContentLoader, SegmentContentsAreBounded) {
    std::string many = "segment A length=400\n";
    for (std::size_t i = 0; i <= TrackLimits::kMaxObjectsPerSegment; ++i)
        many += "  light lane=1 z=1\n";
    TrackContent content;
    std::vector<ContentError> errors;
    ParseSegmentsText(many, "many.txt", content, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "many.txt:" + std::to_string(TrackLimits::kMaxObjectsPerSegment + 2) +
                                        ": segment A: more than 128 objects");
    // The objects up to the limit are kept and the extra one is dropped, with a single error for
    // it.
    EXPECT_EQ(content.segments[0].objects.size(), TrackLimits::kMaxObjectsPerSegment);

    std::string coins = "segment B length=400\n";
    for (int i = 0; i < 17; ++i)
        coins += "  coins line lane=0 z=0 count=64 step=0.1\n";
    // The content is reused, so segment B is added to it; the errors must be cleared or the
    // earlier one would be counted again.
    errors.clear();
    ParseSegmentsText(coins, "coins.txt", content, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "coins.txt:18: segment B: more than 1024 coins");
}

TEST(TrackContentLoader, MessagesQuoteOnlyTheStartOfALongWord) {
    const std::string junk(100000, 'x');
    // The long word is placed in turn as a keyword, as a value and as a key, since each of them is
    // quoted by a different message.
    for (const std::string& text :
         {"segment A length=40\n  " + junk + " lane=0\n", "segment A length=" + junk + "\n",
          "segment A length=40 " + junk + "=1\n"}) {
        const auto errors = ParseErrors(text);
        ASSERT_FALSE(errors.empty());
        // A message holds the first 32 characters of the word and three dots, so its size does not
        // depend on the input. The printed part is cut as well, to keep a failure from filling the
        // log with 100000 characters.
        EXPECT_LT(errors[0].message.size(), 120u) << errors[0].message.substr(0, 200);
        EXPECT_NE(errors[0].message.find(std::string(32, 'x') + "..."), std::string::npos)
            << errors[0].message;
    }
}

TEST(TrackContentLoader, AFileLargerThanTheLimitIsAnErrorNotRead) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir / "segments");
    // Each stream is a temporary that is closed at the end of its statement, so the files are
    // complete before the loader opens them.
    std::ofstream(dir / "scenes.txt") << "scene city normal\ncodes A\n";
    // The file starts with a valid segment and is padded to just over the limit. Had the loader
    // read even its beginning, segment A would appear in the content, which is why the list must
    // be empty at the end.
    std::ofstream(dir / "segments" / "a.txt") << "segment A length=40\nend\n"
                                              << std::string(TrackLimits::kMaxFileBytes, '#');
    TrackContent content;
    std::vector<ContentError> errors;
    EXPECT_FALSE(LoadTrackContent(dir.Path().string(), content, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].ToString().find("a.txt:0: larger than 1024 KiB; not read"), std::string::npos)
        << errors[0].ToString();
    EXPECT_TRUE(content.segments.empty());
}

TEST(AuthoredTrack, LoadsWithoutErrorsAndEverySegmentIsFair) {
    TrackContent content;
    std::vector<ContentError> errors;
    // The macro must expand to a string literal, because the compiler joins it with "/track".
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
    // Sets hold each kind once, so their sizes at the end tell how many different kinds the
    // authored segments use, however often each occurs.
    std::set<int> items, barrierTypes;
    bool movingTrain = false, standingTrain = false, wallLeft = false, wallRight = false, roof = false,
         arc = false, roofCoins = false, alternatives = false, sinking = false;
    for (const SegmentSpec& s : content.segments) {
        const FairnessResult fair = CheckFairness(s);
        EXPECT_TRUE(fair.fair) << s.file << ":" << s.line << " " << s.code << " " << fair.reason;
        // Alternatives count only when the segment also has a chance above 0 of using them.
        alternatives = alternatives || (!s.alternatives.empty() && s.percentRan > 0);
        for (const TrackObjectSpec& o : s.objects) {
            if (o.kind == TrackObjectKind::pickup) items.insert(static_cast<int>(o.item));
            // Coins are a separate object kind and not a pickup, so they are added by hand as one
            // of the 20 item kinds expected below.
            if (o.kind == TrackObjectKind::coins) items.insert(static_cast<int>(TypeItems::coin));
            if (o.IsSolidInLane()) barrierTypes.insert(static_cast<int>(o.typeBarrier));
            // The sign of the speed separates the two sorts of train: below 0 it moves, at exactly
            // 0 it stands.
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
    // One check covers all the flags, so a failure says that some feature is absent from the track
    // but not which one.
    EXPECT_TRUE(movingTrain && standingTrain && wallLeft && wallRight && roof && arc && roofCoins &&
                alternatives && sinking);
}

}  // namespace
}  // namespace qr
