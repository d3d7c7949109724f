// Token buckets: the burst, the refill rate, keys apart from each other, and the table forgetting keys.
#include "server/scores/rate_limiter.h"

#include <gtest/gtest.h>

namespace qr::server {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, BurstThenRefillPerKey) {
    RateLimiter limiter({2, 3});  // 2 per second, 3 at once
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_NEAR(limiter.SecondsUntilAllowed("a", t0), 0.5, 1e-9);
    EXPECT_TRUE(limiter.Allow("b", t0)) << "another key has its own bucket";
    EXPECT_FALSE(limiter.Allow("a", t0 + 400ms));
    EXPECT_TRUE(limiter.Allow("a", t0 + 500ms));
    EXPECT_FALSE(limiter.Allow("a", t0 + 500ms));
}

TEST(RateLimiter, OffAllowsEverything) {
    RateLimiter limiter({0, 0});
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(limiter.Allow("a"));
    EXPECT_EQ(limiter.TrackedKeys(), 0u);
}

TEST(RateLimiter, RefilledKeysAreForgotten) {
    RateLimiter limiter({10, 1});
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 20000; ++i)
        limiter.Allow("key" + std::to_string(i), t0 + std::chrono::milliseconds(i));
    // Keys seen more than a tenth of a second before the last prune have refilled and were dropped.
    EXPECT_LT(limiter.TrackedKeys(), 20000u);
}

}  // namespace
}  // namespace qr::server
