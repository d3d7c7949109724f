// Group commit for score posts. HTTP threads hand posts over and go on serving; one writer thread takes
// everything waiting, commits it in one transaction and only then tells each post's sender, so "Done"
// always means "on disk" while a burst of posts shares one disk flush.
//
// A batch that fails is retried post by post, so one post the database refuses does not fail the others.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "server/scores/score_store.h"

namespace qr::server {

class PostCommitter {
  public:
    // Called on the writer thread once the post is committed (Ok) or has failed (the reason).
    using Completion = std::function<void(Status)>;

    // `maxBatch`: most posts in one transaction; `maxQueued`: more waiting than this are refused at once
    // (the database is not keeping up, and the client will post again).
    PostCommitter(ScoreStore& store, std::size_t maxBatch = 256, std::size_t maxQueued = 20'000);
    // Commits everything already submitted, then stops.
    ~PostCommitter();
    PostCommitter(const PostCommitter&) = delete;
    PostCommitter& operator=(const PostCommitter&) = delete;

    // Queues the post, stamped with the time it arrived. `done` is always called exactly once: on the
    // writer thread, or at once on this thread when the queue is full or the committer is stopping.
    void Submit(ScorePost post, Completion done);

    // Commits everything submitted so far and stops taking posts; later submissions fail at once.
    void Stop();

    std::uint64_t CommittedCount() const;

  private:
    struct Pending {
        TimedPost post;
        Completion done;
    };

    void Run();
    std::int64_t NextStamp();

    ScoreStore& store_;
    const std::size_t maxBatch_;
    const std::size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::int64_t lastStamp_ = 0;
    std::uint64_t committed_ = 0;
    std::thread writer_;
};

}  // namespace qr::server
