// The bot's human hands: a decision goes out after the reaction time, in order, and a share of the moves
// comes out wrong (never a tap), drawn from a generator that depends only on the seed.
#include <gtest/gtest.h>

#include <vector>

#include "game/automation/human_hands.h"

namespace qr {
namespace {

// Feeds decisions to HumanHands with explicit times and checks what comes back, so no test waits
// on a real clock. Decide hands in a move with the time it was made, and DueBy drains TakeDue
// until it answers kNone. A move lost to a mistake therefore shows up as an empty list, and a
// reversed one as the opposite direction.
std::vector<int> DueBy(HumanHands& hands, double now) {
    std::vector<int> due;
    for (int g = hands.TakeDue(now); g != HumanHands::kNone; g = hands.TakeDue(now))
        due.push_back(g);
    return due;
}

TEST(HumanHands, ADecisionGoesOutAfterTheReactionTimeAndInOrder) {
    HumanHands hands(7);
    hands.reactionSeconds = 0.25f;
    hands.Decide(HumanHands::kLeft, 1.0);
    hands.Decide(HumanHands::kUp, 1.1);
    // Both decisions are waiting, but the older one is only 0.2 s old.
    EXPECT_TRUE(DueBy(hands, 1.2).empty());
    EXPECT_EQ(DueBy(hands, 1.25), std::vector<int>{HumanHands::kLeft});
    // Each decision keeps its own deadline: the second is due at 1.1 + 0.25 = 1.35, not along with
    // the first.
    EXPECT_TRUE(DueBy(hands, 1.3).empty());
    EXPECT_EQ(DueBy(hands, 1.35), std::vector<int>{HumanHands::kUp});
    EXPECT_FALSE(hands.pending());
    EXPECT_EQ(hands.mistakesMade(), 0);
}

TEST(HumanHands, WithoutAReactionTimeADecisionIsDueAtOnce) {
    HumanHands hands(7);
    hands.Decide(HumanHands::kDown, 2.0);
    EXPECT_EQ(DueBy(hands, 2.0), std::vector<int>{HumanHands::kDown});
}

TEST(HumanHands, AMistakeIsTheOtherWayOrNothing) {
    // The second argument selects the kind of mistake: 0.9 gives the opposite direction, 0.1 drops
    // the move.
    EXPECT_EQ(HumanHands::MistakeFor(HumanHands::kLeft, 0.9f), HumanHands::kRight);
    EXPECT_EQ(HumanHands::MistakeFor(HumanHands::kRight, 0.9f), HumanHands::kLeft);
    EXPECT_EQ(HumanHands::MistakeFor(HumanHands::kUp, 0.9f), HumanHands::kDown);
    EXPECT_EQ(HumanHands::MistakeFor(HumanHands::kDown, 0.9f), HumanHands::kUp);
    EXPECT_EQ(HumanHands::MistakeFor(HumanHands::kUp, 0.1f), HumanHands::kNone);
}

TEST(HumanHands, MistakesComeAtTheirRateAndNeverToATap) {
    constexpr int kTap = 5;
    HumanHands hands(11);
    hands.mistakes = 0.2f;
    int wrong = 0;
    constexpr int kDecisions = 2000;
    for (int i = 0; i < kDecisions; ++i) {
        hands.Decide(HumanHands::kLeft, i);
        const std::vector<int> due = DueBy(hands, i);
        // Both an empty list and a reversed move differ from the expected one, so both kinds count
        // as wrong.
        if (due != std::vector<int>{HumanHands::kLeft}) ++wrong;
    }
    EXPECT_EQ(wrong, hands.mistakesMade());
    // The expected count is 400 of 2000; the bounds of 300 and 500 leave room for chance, and the
    // fixed seed makes the count repeatable.
    EXPECT_GT(wrong, kDecisions * 15 / 100);
    EXPECT_LT(wrong, kDecisions * 25 / 100);

    // The rate is still 0.2, so about 40 of the 200 taps would go wrong if taps were open to
    // mistakes.
    const int before = hands.mistakesMade();
    for (int i = 0; i < 200; ++i) {
        // Times carry on from kDecisions, so the clock does not run backwards.
        hands.Decide(kTap, kDecisions + i);
        EXPECT_EQ(DueBy(hands, kDecisions + i), std::vector<int>{kTap});
    }
    EXPECT_EQ(hands.mistakesMade(), before);
}

TEST(HumanHands, OneSeedMakesTheSameMistakes) {
    auto play = [](std::uint64_t seed) {
        HumanHands hands(seed);
        hands.mistakes = 0.5f;
        std::vector<int> out;
        for (int i = 0; i < 64; ++i) {
            hands.Decide(HumanHands::kRight, i);
            const std::vector<int> due = DueBy(hands, i);
            // A dropped move is recorded as kNone, which keeps the 64 entries aligned by decision
            // when two runs are compared.
            out.push_back(due.empty() ? HumanHands::kNone : due.front());
        }
        return out;
    };
    EXPECT_EQ(play(3), play(3));
    EXPECT_NE(play(3), play(4));
}

}  // namespace
}  // namespace qr
