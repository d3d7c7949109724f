// Group commit: "Done" is only given once the store has committed, a failed batch is retried post by post,
// and stopping answers everything already handed over.
#include "server/scores/post_committer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>

namespace qr::server {
namespace {

// A store that records what it committed and refuses posts from one device id.
class RecordingStore final : public ScoreStore {
  public:
    // Works like a real transaction, all or nothing: the first loop looks for a refused post
    // before the second stores any, so a failed call leaves the committed set untouched.
    Status CommitPosts(std::span<const TimedPost> posts) override {
        std::lock_guard lock(mutex);
        // Counts attempts, including the ones that are then refused.
        ++transactions;
        for (const TimedPost& p : posts) {
            if (p.post.idUser == "refused") return Status::Failure("refused by the database");
        }
        for (const TimedPost& p : posts) {
            committed.insert(p.post.idUser);
            // lastStamp outlives the call, so the stamps must rise from one batch to the next as
            // well as inside a batch.
            EXPECT_GT(p.receivedMicros, lastStamp) << "stamps rise strictly";
            lastStamp = p.receivedMicros;
        }
        return {};
    }
    Result<std::vector<ScoreRow>> TopScores(int) override { return std::vector<ScoreRow>{}; }
    Result<std::vector<ScoreRow>> TopScoresInCountry(std::string_view, int) override {
        return std::vector<ScoreRow>{};
    }
    Result<std::vector<ScoreRow>> TopWins(int) override { return std::vector<ScoreRow>{}; }
    Result<std::optional<PlayerRecord>> FindPlayer(std::string_view) override {
        return std::optional<PlayerRecord>{};
    }
    Result<std::int64_t> PlayerCount() override { return static_cast<std::int64_t>(committed.size()); }
    Result<int> SchemaVersion() override { return 1; }
    Status RunTransaction(Access, const std::function<Status(SqlSession&)>&) override {
        return Status::Failure("no social tables here");
    }

    // Takes the lock because a test may ask while the committer is still writing.
    bool Has(const std::string& id) {
        std::lock_guard lock(mutex);
        return committed.count(id) > 0;
    }

    std::mutex mutex;
    std::set<std::string> committed;
    int transactions = 0;
    std::int64_t lastStamp = 0;
};

ScorePost PostFor(const std::string& id) {
    return ScorePost{id, "n", "Null", "US", 1, 0, 0, 0};
}

TEST(PostCommitter, AnswersOnlyAfterTheCommit) {
    RecordingStore store;
    PostCommitter committer(store);
    std::promise<bool> committedWhenAnswered;
    committer.Submit(PostFor("a"), [&](Status status) {
        EXPECT_TRUE(status.Ok());
        // The store is asked inside the callback, at the moment of the answer. Asking after get()
        // would also pass if the commit came later than the answer.
        committedWhenAnswered.set_value(store.Has("a"));
    });
    EXPECT_TRUE(committedWhenAnswered.get_future().get());
}

TEST(PostCommitter, OneRefusedPostDoesNotFailItsBatch) {
    RecordingStore store;
    std::atomic<int> ok{0}, failed{0};
    {
        PostCommitter committer(store);
        for (const char* id : {"x1", "x2", "refused", "x3"}) {
            // If all four share a batch, its commit fails because of "refused"; the retry one by
            // one then stores x1, x2 and x3. The totals are the same however the posts happen to
            // be grouped.
            committer.Submit(PostFor(id), [&](Status status) { (status ? ok : failed)++; });
        }
    }  // the destructor answers everything submitted
    EXPECT_EQ(ok.load(), 3);
    EXPECT_EQ(failed.load(), 1);
    EXPECT_TRUE(store.Has("x3"));
    EXPECT_FALSE(store.Has("refused"));
}

TEST(PostCommitter, BurstsShareTransactionsAndStopRefusesLatecomers) {
    RecordingStore store;
    PostCommitter committer(store, 64);
    std::atomic<int> answered{0};
    for (int i = 0; i < 1000; ++i) {
        committer.Submit(PostFor("p" + std::to_string(i)), [&](Status status) {
            EXPECT_TRUE(status.Ok());
            ++answered;
        });
    }
    // Returns once all posts handed over have been answered, so the counts below can be read
    // without further waiting.
    committer.Stop();
    EXPECT_EQ(answered.load(), 1000);
    EXPECT_EQ(committer.CommittedCount(), 1000u);
    // The number of batches depends on timing, so the test only asks that some posts shared one.
    EXPECT_LT(store.transactions, 1000) << "posts waiting together are committed together";
    bool refusedAtOnce = false;
    // The refusal has to come before Submit returns, which is why a plain bool is read on the very
    // next line.
    committer.Submit(PostFor("late"), [&](Status status) { refusedAtOnce = !status.Ok(); });
    EXPECT_TRUE(refusedAtOnce);
}

TEST(PostCommitter, FullQueueRefusesAtOnce) {
    RecordingStore store;
    std::unique_lock hold(store.mutex);  // the writer blocks inside its first commit
    // Batches of one post and a queue of two. With the writer stuck, at most one post is in its
    // hands and two are waiting, so at least 10 - 3 = 7 are refused; it is 8 if the writer has not
    // yet taken its first.
    PostCommitter committer(store, 1, 2);
    std::atomic<int> refused{0};
    for (int i = 0; i < 10; ++i) {
        committer.Submit(PostFor("q" + std::to_string(i)), [&](Status status) {
            if (!status) ++refused;
        });
    }
    EXPECT_GE(refused.load(), 7);
    // The committer is destroyed before hold, and its destructor waits for the accepted posts.
    // Without this unlock the writer could never finish its commit and the test would hang.
    hold.unlock();
}

}  // namespace
}  // namespace qr::server
