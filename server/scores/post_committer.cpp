/*
 * Gathers score posts from many threads into batches that a single writer thread commits. Submit
 * stamps and queues a post and wakes Run, which moves up to a batch out of the queue, commits it
 * with the lock released and then answers each sender. The queue, the stop flag, the last stamp
 * and the count are shared under one mutex.
 */
#include "server/scores/post_committer.h"

#include <chrono>
#include <vector>

#include "engine/io/log.h"

namespace qr::server {

// A batch size of 0 becomes 1, because Run would otherwise take nothing and spin on a full queue.
PostCommitter::PostCommitter(ScoreStore& store, std::size_t maxBatch, std::size_t maxQueued)
    : store_(store), maxBatch_(maxBatch == 0 ? 1 : maxBatch), maxQueued_(maxQueued) {
    writer_ = std::thread([this] { Run(); });
}

PostCommitter::~PostCommitter() {
    Stop();
}

void PostCommitter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // After the first join the thread is no longer joinable, so the destructor can call Stop
    // again.
    if (writer_.joinable()) writer_.join();
}

std::uint64_t PostCommitter::CommittedCount() const {
    std::lock_guard lock(mutex_);
    return committed_;
}

// Call with mutex_ held. If the clock reads 1000 after a stamp of 1005, the result is 1006.
std::int64_t PostCommitter::NextStamp() {
    // Strictly rising, so two posts of the same score in one process are never tied.
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    lastStamp_ = now > lastStamp_ ? now : lastStamp_ + 1;
    return lastStamp_;
}

void PostCommitter::Submit(ScorePost post, Completion done) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
        // Unlocked first, since a completion that calls Submit or CommittedCount would lock the
        // same mutex again.
        lock.unlock();
        done(Status::Failure("the server is shutting down"));
        return;
    }
    if (queue_.size() >= maxQueued_) {
        lock.unlock();
        done(Status::Failure("too many posts waiting"));
        return;
    }
    queue_.push_back({{std::move(post), NextStamp()}, std::move(done)});
    lock.unlock();
    wake_.notify_one();
}

void PostCommitter::Run() {
    std::vector<Pending> batch;
    std::vector<TimedPost> posts;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything submitted is answered
            while (!queue_.empty() && batch.size() < maxBatch_) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        posts.clear();
        for (const Pending& pending : batch)
            posts.push_back(pending.post);
        Status status = store_.CommitPosts(posts);
        std::size_t committed = 0;
        if (status) {
            committed = batch.size();
            for (Pending& pending : batch)
                pending.done({});
        } else {
            Log::Warning("score posts: batch of ", batch.size(), " failed (", status.Error(),
                         "); retrying one by one");
            for (Pending& pending : batch) {
                Status single = store_.CommitPosts(std::span(&pending.post, 1));
                if (single) ++committed;
                pending.done(single);
            }
        }
        {
            // Added after the completions ran, so a completion does not yet see its own batch
            // counted.
            std::lock_guard lock(mutex_);
            committed_ += committed;
        }
        batch.clear();
    }
}

}  // namespace qr::server
