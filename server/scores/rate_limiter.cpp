/*
 * Keeps one token bucket per key, spread over shards with a mutex each, so keys in different
 * shards do not wait for each other. No timer runs: a bucket is topped up from the elapsed time
 * whenever it is looked at, and Allow then takes one whole token or refuses. A key without a
 * bucket counts as full, which is why Prune may drop full ones.
 */
#include "server/scores/rate_limiter.h"

#include <algorithm>
#include <functional>

namespace qr::server {

RateLimiter::RateLimiter(RateLimit limit) : limit_(limit) {
    // With less than one, a bucket could never hold the whole token Allow takes, and every request
    // would be refused.
    if (limit_.burst < 1) limit_.burst = 1;
}

RateLimiter::Shard& RateLimiter::ShardFor(std::string_view key) {
    return shards_[std::hash<std::string_view>{}(key) % shards_.size()];
}

void RateLimiter::Refill(Bucket& bucket, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // Callers read the clock before the lock is taken, so now can be older than updated; moving
    // updated back would credit the same time twice.
    if (elapsed > 0) {
        bucket.tokens = std::min(limit_.burst, bucket.tokens + elapsed * limit_.perSecond);
        bucket.updated = now;
    }
}

void RateLimiter::Prune(Shard& shard, Clock::time_point now) const {
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
        Refill(it->second, now);
        it = it->second.tokens >= limit_.burst ? shard.buckets.erase(it) : std::next(it);
    }
}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    if (!limit_.Enabled()) return true;
    Shard& shard = ShardFor(key);
    std::lock_guard lock(shard.mutex);
    auto found = shard.buckets.find(std::string(key));
    if (found == shard.buckets.end()) {
        // Pruning walks the shard, so do it only every so many new keys: its cost stays constant per request.
        if (++shard.insertsSincePrune >= 1024) {
            shard.insertsSincePrune = 0;
            Prune(shard, now);
        }
        found = shard.buckets.emplace(std::string(key), Bucket{limit_.burst, now}).first;
    }
    Bucket& bucket = found->second;
    Refill(bucket, now);
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

double RateLimiter::SecondsUntilAllowed(std::string_view key, Clock::time_point now) {
    if (!limit_.Enabled()) return 0;
    Shard& shard = ShardFor(key);
    std::lock_guard lock(shard.mutex);
    auto found = shard.buckets.find(std::string(key));
    if (found == shard.buckets.end()) return 0;
    Refill(found->second, now);
    if (found->second.tokens >= 1) return 0;
    // With 0.25 tokens and 0.5 per second the wait is 0.75 / 0.5 = 1.5 seconds; Enabled has
    // already ruled out dividing by zero.
    return (1 - found->second.tokens) / limit_.perSecond;
}

std::size_t RateLimiter::TrackedKeys() {
    std::size_t count = 0;
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        count += shard.buckets.size();
    }
    return count;
}

}  // namespace qr::server
