// Mission and challenge records: the fields the game reads must be digits in range, indexes within their
// lists and words made of letters that have tokens, so no record from a server or a saved file can be used
// as a bad index.
#include <gtest/gtest.h>

#include "game/state/mission_records.h"

namespace qr {
namespace {

TEST(MissionRecords, AMissionIsSixFieldsOfDigitsInRange) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {
             Case{"M05;2026-12-25;5;4;0;800", true},
             Case{"any;thing;7;1;4;1", true},
             Case{"a;b;007;10;1;2", true},     // leading zeros are still digits
             Case{"a;b;8;10;1;2", false},      // item index past the eight kinds
             Case{"a;b;2;0;1;2", false},       // a count of 0 can never complete (or completes at once)
             Case{"a;b;2;10;5;2", false},      // reward kind 5
             Case{"a;b;2;10;1;0", false},      // nothing to pay
             Case{"a;b;2;10;1;1001", false},   // keys past their ceiling
             Case{"a;b;2;10;0;100000", true},  // coins have a larger one
             Case{"a;b;-5;10;1;2", false},
             Case{"a;b;+5;10;1;2", false},
             Case{"a;b; 5;10;1;2", false},
             Case{"a;b;;10;1;2", false},
             Case{"a;b;2;10;1;2\n", false},
             Case{"a;b;2;10;1", false},      // five fields
             Case{"a;b;2;10;1;2;x", false},  // seven
             Case{"null", false},
             Case{"", false},
             Case{"a;b;99999999999;10;1;2", false},
         }) {
        EXPECT_EQ(ParseMissionRecord(c.text).has_value(), c.ok) << c.text;
    }
    const auto m = ParseMissionRecord("M05;2026-12-25;5;4;0;800");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->itemIndex, 5);
    EXPECT_EQ(m->count, 4);
    EXPECT_EQ(m->rewardKind, 0);
    EXPECT_EQ(m->amount, 800);
}

TEST(MissionRecords, AChallengeIsAWordOfTokenLettersAKindAndARange) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {
             Case{"VAN;1;1,3;C11;2026-12-25", true}, Case{"BOOK;0;10,10;x;y", true},  // min equal to max
             Case{"RUN;1;3,1;x;y", false},                                            // min above max
             Case{"RUN;1;13;x;y", false},                                             // a range without ","
             Case{"RUN;1;1,;x;y", false}, Case{"RUN;1;,3;x;y", false}, Case{"RUN;1;0,3;x;y", false},
             Case{"RUN;5;1,3;x;y", false},                                // reward kind 5
             Case{";1;1,3;x;y", false},                                   // an empty word
             Case{"run;1;1,3;x;y", false},                                // lower case has no tokens
             Case{"R-N;1;1,3;x;y", false},                                // a letter with no token
             Case{"ÉTÉ;1;1,3;x;y", false}, Case{"RUN;1;1,3;x", false},    // four fields
             Case{"RUN;1;1,3;x;y;z", false},                              // six
             Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG;1;1,3;x;y", false},  // 33 letters
         }) {
        EXPECT_EQ(ParseChallengeRecord(c.text).has_value(), c.ok) << c.text;
    }
    const auto ch = ParseChallengeRecord("VAN;1;1,3;C11;2026-12-25");
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->word, "VAN");
    EXPECT_EQ(ch->rewardKind, 1);
    EXPECT_EQ(ch->minAmount, 1);
    EXPECT_EQ(ch->maxAmount, 3);
}

TEST(MissionRecords, TheRulesFollowTheScenesLists) {
    RecordRules rules;
    rules.missionItemKinds = 3;
    rules.letters = "AB";
    EXPECT_TRUE(ParseMissionRecord("a;b;2;1;0;100", rules));
    EXPECT_FALSE(ParseMissionRecord("a;b;3;1;0;100", rules));
    EXPECT_TRUE(ParseChallengeRecord("ABBA;0;1,2;x;y", rules));
    EXPECT_FALSE(ParseChallengeRecord("ABC;0;1,2;x;y", rules));
    rules.missionItemKinds = 0;  // a scene without mission items takes no mission
    EXPECT_FALSE(ParseMissionRecord("a;b;0;1;0;100", rules));
}

}  // namespace
}  // namespace qr
