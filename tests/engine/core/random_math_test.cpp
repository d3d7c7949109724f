/*
 * Checks the random ranges and the rounding rules that other code can rely on. Whole-number ranges
 * leave out the second bound while float ranges include both ends, and equal seeds must give equal
 * sequences. Ranges are tested by drawing many values from a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace qr {
namespace {

TEST(Random, WholeNumbersExcludeTheUpperBound) {
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 10000 draws, each allowed value should turn up.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range returns its bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = random.Range(3, 0);  // reversed: (0, 3]
        ASSERT_GT(v, 0);
        ASSERT_LE(v, 3);
    }
    for (int i = 0; i < 1000; ++i) {
        // The span, 4294967295, does not fit in an int, so the width has to be worked out in a
        // wider or unsigned type.
        int v = random.Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // Differs from the largest input within the upper 24 bits, the precision of a float, so it
    // must stay below 1.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    Random random(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    for (int i = 0; i < 1000; ++i) {
        float v = random.Range(-5.0f, 5.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int va = a.Range(0, 1000);
        ASSERT_EQ(va, b.Range(0, 1000));
        // Two seeds may agree on single draws, so one difference in 100 is enough.
        differs |= va != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.SetSeed(5);
    b.SetSeed(5);
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int out;
    };
    // Values beyond the int range stop at its limits.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},           {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {0.49, 0},          {0.51, 1},
                          {3.0, 3},   {-3.7, -4}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::RoundToInt(std::nan("")), 0);
    // A float could not hold this input: above 2^24 it has only even whole numbers.
    EXPECT_EQ(Mathf::RoundToInt64(16777217.5), 16777218);
}

}  // namespace
}  // namespace qr
