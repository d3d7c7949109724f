// Recent list replies, so a burst of players opening their rankings costs one query, not one each. An
// entry is valid while no post has been committed since it was read (this process's commits bump the
// generation) and, when other processes write the same database, for at most `maxAge`.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace qr::server {

class ListCache {
  public:
    using Clock = std::chrono::steady_clock;

    // `maxAge` 0 turns the cache off; Clock::duration::max() trusts the generation alone (a database only
    // this process writes).
    explicit ListCache(Clock::duration maxAge) : maxAge_(maxAge) {}

    bool Enabled() const { return maxAge_ > Clock::duration::zero(); }

    // Read before querying; pass to Store so a commit during the query leaves the entry stale.
    std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
    // Called after every commit of this process.
    void Invalidate() { generation_.fetch_add(1, std::memory_order_acq_rel); }

    std::optional<std::string> Find(const std::string& key, Clock::time_point now = Clock::now()) const;
    void Store(const std::string& key, std::uint64_t generation, std::string reply,
               Clock::time_point now = Clock::now());

  private:
    struct Entry {
        std::uint64_t generation = 0;
        Clock::time_point readAt;
        std::string reply;
    };

    const Clock::duration maxAge_;
    std::atomic<std::uint64_t> generation_{0};
    mutable std::shared_mutex mutex_;
    // Keys are a list kind, a country and a limit: a few thousand at most, and bounded below.
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace qr::server
