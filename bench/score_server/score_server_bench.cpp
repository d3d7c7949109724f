// Costs of the score server's steps without the network: what one request spends in our code.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "server/scores/form_body.h"
#include "server/scores/post_committer.h"
#include "server/scores/score_requests.h"
#include "server/scores/score_rows.h"
#include "server/scores/sqlite_score_store.h"

namespace {

using namespace qr::server;

// The plus sign in the name and the percent escapes in the avatar give the parser text to decode
// as well as pairs to split.
constexpr std::string_view kPostBody =
    "table=useZephtrack&idUser=0a1b2c3d4e5f&name=Ann+Lee&avatar=https%3A%2F%2Fpics.example.org%2Fann.png"
    "&score=123456&country=US&win=1&lose=0&fail=0";

// Times parsing and field reading as one step; the limits are built once, outside the timed loop.
void ReadPost(benchmark::State& state) {
    const InputLimits limits;
    for (auto _ : state) {
        auto form = FormBody::Parse(kPostBody, limits.form);
        auto post = ReadScorePost(form.Value(), limits);
        benchmark::DoNotOptimize(post);
    }
}
BENCHMARK(ReadPost);

// The rows are filled in before the loop, so building their strings isn't counted.
void FormatThirtyRows(benchmark::State& state) {
    std::vector<ScoreRow> rows;
    rows.reserve(30);
    for (int i = 0; i < 30; ++i)
        rows.push_back({"Player " + std::to_string(i), "https://pics.example.org/p.png", 1000 - i});
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatScoreRows(rows, ""));
}
BENCHMARK(FormatThirtyRows);

// A database of `players` players in a temporary folder, removed afterwards.
struct BenchDatabase {
    std::filesystem::path folder;
    std::unique_ptr<SqliteScoreStore> store;

    // The random suffix keeps two runs on one machine out of each other's folder.
    explicit BenchDatabase(int players) {
        folder = std::filesystem::temp_directory_path() /
                 ("qr-score-bench-" + std::to_string(std::random_device{}()));
        store = std::move(SqliteScoreStore::Open(folder / "scores.db").Value());
        std::vector<TimedPost> batch;
        batch.reserve(static_cast<std::size_t>(players));
        // 7919 shares no factor with 100000, so up to 100000 players get different scores in
        // scattered order: player 1 gets 7919, player 13 gets 2947. Each third player, from 0 on,
        // is in CN and the others in US.
        for (int i = 0; i < players; ++i) {
            batch.push_back({{"id" + std::to_string(i), "Player", "Null", i % 3 ? "US" : "CN",
                              (i * 7919) % 100000, 0, 0, 0},
                             i + 1});
        }
        (void)store->CommitPosts(batch);
    }
    // The store goes first: members outlive the destructor's body, so without the reset the folder
    // would be deleted under an open database.
    ~BenchDatabase() {
        store.reset();
        std::filesystem::remove_all(folder);
    }
};

// With 1000 players, 666 are in US, so the query picks its thirty from those.
void TopThirtyOfManyPlayers(benchmark::State& state) {
    BenchDatabase db(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(db.store->TopScoresInCountry("US", 30));
}
BENCHMARK(TopThirtyOfManyPlayers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Posts through the group-commit writer, `range(0)` in flight at a time: posts per second on disk.
void CommittedPosts(benchmark::State& state) {
    BenchDatabase db(0);
    // Declared after the database, so it is destroyed before the store it refers to.
    PostCommitter committer(*db.store);
    std::int64_t next = 0;
    const auto inFlight = state.range(0);
    for (auto _ : state) {
        // The callbacks hold a reference to this local counter, so an iteration must not end
        // before it reaches zero.
        std::atomic<std::int64_t> waiting{inFlight};
        for (std::int64_t i = 0; i < inFlight; ++i) {
            // Braced values are evaluated left to right, so the first post is p0 with the value 1,
            // and no id repeats within a run.
            committer.Submit({"p" + std::to_string(next++), "P", "Null", "US", next, 0, 0, 0},
                             [&](const qr::Status&) { waiting.fetch_sub(1); });
        }
        while (waiting.load() > 0)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations() * inFlight);
}
// Wall time, since this thread's CPU time would not show the waiting for the disk.
BENCHMARK(CommittedPosts)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
