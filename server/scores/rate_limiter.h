// Token-bucket rate limits keyed by a string (a client address, a device id). Each key may spend `burst`
// requests at once and regains `perSecond` of them every second. Buckets that have filled up again carry
// no information and are dropped, so the table stays as small as the set of recently busy keys.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qr::server {

struct RateLimit {
    double perSecond = 0;  // 0 turns the limit off
    double burst = 0;

    bool Enabled() const { return perSecond > 0; }
};

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit);

    // True when `key` may make one more request now (and counts it). With the limit off, always true.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());
    // Seconds until `key` has a request to spend again; 0 when it has one now.
    double SecondsUntilAllowed(std::string_view key, Clock::time_point now = Clock::now());

    std::size_t TrackedKeys();

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::size_t insertsSincePrune = 0;
    };

    Shard& ShardFor(std::string_view key);
    void Refill(Bucket& bucket, Clock::time_point now) const;
    void Prune(Shard& shard, Clock::time_point now) const;

    RateLimit limit_;
    std::array<Shard, 16> shards_;
};

}  // namespace qr::server
