/*
 * Keeps finished replies by key, each with a generation and the time passed to Store. An entry
 * whose generation is not the current one counts as missing, though it stays until overwritten or
 * cleared.
 */
#include "server/scores/list_cache.h"

#include <mutex>

namespace qr::server {

namespace {
// Countries times limits times kinds stay well under this; past it the table starts again.
constexpr std::size_t kMaxEntries = 10'000;
}  // namespace

std::optional<std::string> ListCache::Find(const std::string& key, Clock::time_point now) const {
    if (!Enabled()) return std::nullopt;
    std::shared_lock lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end() || found->second.generation != Generation()) return std::nullopt;
    if (maxAge_ != Clock::duration::max() && now - found->second.readAt > maxAge_) return std::nullopt;
    return found->second.reply;
}

void ListCache::Store(const std::string& key, std::uint64_t generation, std::string reply,
                      Clock::time_point now) {
    if (!Enabled()) return;
    std::unique_lock lock(mutex_);
    // Only a new key arriving at 10,000 entries clears the table; replacing an existing one does
    // not make it grow.
    if (entries_.size() >= kMaxEntries && entries_.find(key) == entries_.end()) entries_.clear();
    entries_[key] = Entry{generation, now, std::move(reply)};
}

}  // namespace qr::server
