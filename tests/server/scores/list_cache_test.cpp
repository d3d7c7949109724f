// The list cache: a commit makes every entry stale; with other writers an entry also ages out.
#include "server/scores/list_cache.h"

#include <gtest/gtest.h>

namespace qr::server {
namespace {

using namespace std::chrono_literals;

TEST(ListCache, CommitMakesEntriesStaleEvenDuringTheQuery) {
    ListCache cache(ListCache::Clock::duration::max());
    const auto generation = cache.Generation();
    cache.Store("world|30", generation, "A;Null;1");
    EXPECT_EQ(cache.Find("world|30"), "A;Null;1");
    EXPECT_FALSE(cache.Find("world|10"));
    // A reply read before a commit and stored after it must not be served.
    const auto before = cache.Generation();
    cache.Invalidate();
    cache.Store("world|30", before, "old");
    EXPECT_FALSE(cache.Find("world|30"));
}

TEST(ListCache, SharedDatabaseEntriesAgeOutAndZeroIsOff) {
    ListCache shared(std::chrono::duration_cast<ListCache::Clock::duration>(500ms));
    const auto t0 = ListCache::Clock::now();
    shared.Store("k", shared.Generation(), "x", t0);
    EXPECT_TRUE(shared.Find("k", t0 + 400ms));
    EXPECT_FALSE(shared.Find("k", t0 + 600ms));
    ListCache off(ListCache::Clock::duration::zero());
    off.Store("k", off.Generation(), "x");
    EXPECT_FALSE(off.Find("k"));
}

}  // namespace
}  // namespace qr::server
