// The ranking rules, the same on both backends: best score only rises, ties to the earlier achiever, the
// race list by wins, the country list, limits, and the migrations. PostgreSQL cases need QR_TEST_POSTGRES.
#include "server/scores/score_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "server/scores/schema.h"
#include "server/scores/sqlite_score_store.h"
#include "tests/server/scores/test_databases.h"

namespace qr::server {
namespace {

using testing::Backend;
using testing::TestDatabase;

// Every test gets a new database, a store opened on it, and its own clock. A skip or failed
// assertion in SetUp keeps the test body from running, so the bodies use store_ without a null
// check.
class ScoreStoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        std::string skip;
        database_ = TestDatabase::Make(GetParam(), skip);
        if (!database_) GTEST_SKIP() << skip;
        auto store = OpenScoreStore(database_->Location());
        ASSERT_TRUE(store.Ok()) << store.Error();
        store_ = std::move(store.Value());
    }

    // Commits one post as a batch of one, stamped one tick after the previous post. Ties are thus
    // decided by the order of the calls, never by wall time. win, lose and fail are amounts this
    // post adds, not totals.
    void Post(const std::string& id, std::int64_t score, const std::string& country = "US", int win = 0,
              int lose = 0, int fail = 0, const std::string& name = "") {
        // Without a name the post carries one built from the id: "p1" is listed as "name-p1".
        ScorePost post{id, name.empty() ? "name-" + id : name, "Null", country, score, win, lose, fail};
        TimedPost timed{post, ++clock_};
        Status status = store_->CommitPosts(std::span(&timed, 1));
        ASSERT_TRUE(status.Ok()) << status.Error();
    }

    // Flattens rows to "name=value" so that one comparison checks order, names and numbers
    // together; the value is a score or, from TopWins, a win count. A failed query is recorded as
    // a test failure and gives an empty list, so a check for an empty list cannot hide an error.
    static std::vector<std::string> Listed(const Result<std::vector<ScoreRow>>& rows) {
        EXPECT_TRUE(rows.Ok()) << rows.Error();
        std::vector<std::string> names;
        if (rows) {
            for (const ScoreRow& row : rows.Value())
                names.push_back(row.name + "=" + std::to_string(row.value));
        }
        return names;
    }

    // Declared before store_ so that it is destroyed after it: the store closes its connections
    // before the database under it is removed.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ScoreStore> store_;
    // Only the order of the ticks matters. Tests that build a TimedPost themselves also take
    // ++clock_, to stay later than earlier posts.
    std::int64_t clock_ = 1'000'000;
};

using Names = std::vector<std::string>;

TEST_P(ScoreStoreTest, BestScoreOnlyRisesAndProfileFollowsTheLatestPost) {
    Post("p1", 500, "US", 0, 0, 0, "Ann");
    Post("p1", 300, "FR", 0, 0, 0, "Annie");  // lower: the best stays, name and country follow
    EXPECT_EQ(Listed(store_->TopScores(30)), (Names{"Annie=500"}));
    // Leaves out name and country, so the defaults apply and the country goes from FR back to US.
    Post("p1", 900);
    auto player = store_->FindPlayer("p1");
    ASSERT_TRUE(player.Ok() && player.Value().has_value());
    EXPECT_EQ(player.Value()->bestScore, 900);
    // The lower post of 300 counts too, though it did not change the best score.
    EXPECT_EQ(player.Value()->posts, 3);
    EXPECT_EQ(player.Value()->country, "US");
    EXPECT_EQ(store_->PlayerCount().ValueOr(-1), 1);
}

TEST_P(ScoreStoreTest, EqualScoresRankEarlierAchieverFirst) {
    // Device ids in reverse order of arrival, so an order by id could not pass for an order by time.
    Post("zed", 100, "US", 0, 0, 0, "Z");
    Post("yan", 100, "US", 0, 0, 0, "Y");
    Post("xia", 150, "US", 0, 0, 0, "X");
    Post("zed", 100, "US", 0, 0, 0, "Z");  // reaching the same score again does not make it later
    EXPECT_EQ(Listed(store_->TopScores(30)), (Names{"X=150", "Z=100", "Y=100"}));
    // A new best takes the time of the post that set it, so Y moves above Z but stays below X.
    Post("yan", 150, "US", 0, 0, 0, "Y");  // Y reaches 150 after X
    EXPECT_EQ(Listed(store_->TopScores(30)), (Names{"X=150", "Y=150", "Z=100"}));
}

TEST_P(ScoreStoreTest, CountryListAndLimit) {
    // Odd numbers go to US with 10, 30, ... 110, even ones to CN with 0, 20, ... 100, so each
    // country's list must skip every other player of the overall ranking.
    for (int i = 0; i < 12; ++i)
        Post("p" + std::to_string(i), 10 * i, i % 2 ? "US" : "CN");
    EXPECT_EQ(Listed(store_->TopScoresInCountry("US", 3)),
              (Names{"name-p11=110", "name-p9=90", "name-p7=70"}));
    EXPECT_EQ(Listed(store_->TopScoresInCountry("CN", 2)), (Names{"name-p10=100", "name-p8=80"}));
    EXPECT_TRUE(Listed(store_->TopScoresInCountry("DE", 30)).empty());
    EXPECT_EQ(store_->TopScores(5)->size(), 5u);
    // A limit above the number of players returns them all.
    EXPECT_EQ(store_->TopScores(30)->size(), 12u);
}

TEST_P(ScoreStoreTest, RaceListRanksByWinsOfPlayersWhoRaced) {
    Post("solo", 9000);                 // never raced: not in the race list
    Post("w", 10, "US", 2, 1, 0, "W");  // 2 wins
    Post("x", 10, "US", 1, 0, 0, "X");  // 1 win
    Post("y", 10, "US", 0, 3, 1, "Y");  // raced, no win
    // The win totals tie at 1 + 1 = 2, but W had its 2 three posts earlier, so W is listed first.
    Post("x", 10, "US", 1, 0, 0, "X");  // X reaches 2 wins after W
    EXPECT_EQ(Listed(store_->TopWins(30)), (Names{"W=2", "X=2", "Y=0"}));
    // W's totals become 2 + 0 wins, 1 + 1 losses and 0 + 2 fails.
    Post("w", 10, "US", 0, 1, 2, "W");  // losses and fails add up, wins unchanged
    auto w = store_->FindPlayer("w");
    ASSERT_TRUE(w.Ok() && w.Value());
    EXPECT_EQ(w.Value()->wins, 2);
    EXPECT_EQ(w.Value()->losses, 2);
    EXPECT_EQ(w.Value()->fails, 2);
}

TEST_P(ScoreStoreTest, BatchIsOneTransaction) {
    std::vector<TimedPost> batch;
    for (int i = 0; i < 50; ++i)
        batch.push_back({{"id" + std::to_string(i), "n", "Null", "US", i, 0, 0, 0}, ++clock_});
    ASSERT_TRUE(store_->CommitPosts(batch).Ok());
    EXPECT_EQ(store_->PlayerCount().ValueOr(-1), 50);
    // An unknown id is a successful lookup with no player in it, not an error.
    EXPECT_FALSE(store_->FindPlayer("nobody").Value().has_value());
}

TEST_P(ScoreStoreTest, TextIsStoredAsGivenNeverRunAsSql) {
    Post("q", 5, "US", 0, 0, 0, "Robert'); DROP TABLE players; --");
    EXPECT_EQ(Listed(store_->TopScores(30)), (Names{"Robert'); DROP TABLE players; --=5"}));
    // Spliced into the SQL text, this country would make the condition true for every row and list
    // the player above; taken as a plain value it matches no country.
    EXPECT_TRUE(Listed(store_->TopScoresInCountry("US' OR '1'='1", 30)).empty());
}

TEST_P(ScoreStoreTest, MigrationsApplyOnceAndReopenKeepsData) {
    Post("keep", 42);
    const int latest = static_cast<int>(ScoreMigrations().size());
    ASSERT_GE(latest, 2);
    EXPECT_EQ(ScoreMigrations().back().number, latest) << "migrations are numbered 1, 2, ... without gaps";
    EXPECT_EQ(store_->SchemaVersion().ValueOr(-1), latest);
    // Closes the first store, so the second open meets a finished schema and can find the post
    // only in what was stored.
    store_.reset();
    auto again = OpenScoreStore(database_->Location());
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_EQ(again.Value()->SchemaVersion().ValueOr(-1), latest);
    // One row for each migration: the second open must not have recorded any of them again.
    EXPECT_EQ(database_->QueryOne("SELECT COUNT(*) FROM schema_migrations"), std::to_string(latest));
    EXPECT_EQ(again.Value()->FindPlayer("keep").Value()->bestScore, 42);
}

TEST_P(ScoreStoreTest, TwoStoresOnOneDatabaseGiveTheSameLists) {
    // Both stores stay open together, and each must see what the other commits.
    auto second = OpenScoreStore(database_->Location());
    ASSERT_TRUE(second.Ok()) << second.Error();
    Post("a", 10);
    TimedPost other{{"b", "name-b", "Null", "US", 20, 1, 0, 0}, ++clock_};
    ASSERT_TRUE(second.Value()->CommitPosts(std::span(&other, 1)).Ok());
    EXPECT_EQ(Listed(store_->TopScores(30)), Listed(second.Value()->TopScores(30)));
    // Two empty lists would be equal as well, so the contents are checked too.
    EXPECT_EQ(Listed(store_->TopScores(30)), (Names{"name-b=20", "name-a=10"}));
    EXPECT_EQ(Listed(store_->TopWins(30)), Listed(second.Value()->TopWins(30)));
}

TEST_P(ScoreStoreTest, ConcurrentReadersWhileWriting) {
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // The readers hold references to this function's locals, so they must be joined before it
        // returns. A failed assertion inside Post leaves only Post, so the joins below are still
        // reached.
        readers.emplace_back([&] {
            while (!stop) {
                if (!store_->TopScores(30).Ok()) ++failures;
            }
        });
    }
    for (int i = 0; i < 100; ++i)
        Post("c" + std::to_string(i), i);
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(store_->TopScores(30)->front().value, 99);
}

// Runs each case once per backend, with the backend's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

TEST(SqliteScoreStore, CreatesTheFolderAndTheFileInWalMode) {
    qr::testing::TempDir folder;
    // The folder "deeper" does not exist yet, so Open has to create it.
    const auto file = folder / "deeper" / "scores.db";
    auto store = SqliteScoreStore::Open(file);
    ASSERT_TRUE(store.Ok()) << store.Error();
    EXPECT_TRUE(std::filesystem::exists(file));
    TimedPost post{{"a", "n", "Null", "US", 1, 0, 0, 0}, 1};
    ASSERT_TRUE(store.Value()->CommitPosts(std::span(&post, 1)).Ok());
    // Checked while the store is open, since SQLite normally deletes the -wal file when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
}

TEST(SqliteScoreStore, UnusablePathIsAnError) {
    qr::testing::TempDir folder;
    { std::ofstream(folder / "file") << "x"; }
    // "file" is a regular file, so no folder of that name can be made to hold the database.
    EXPECT_FALSE(SqliteScoreStore::Open(folder / "file" / "scores.db").Ok());
    EXPECT_FALSE(SqliteScoreStore::Open("").Ok());
}

}  // namespace
}  // namespace qr::server
