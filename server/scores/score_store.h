// Where players' scores live, behind one interface with two backends: SQLite (one file, the default and
// the embedded server's) and PostgreSQL (shared by several server processes). Both apply the same numbered
// migrations when opened and answer the same queries, so the lists are identical whichever holds them.
//
// Ranking rules: a player's best score only ever rises; ties go to whoever reached that score first. The
// race list ranks by wins, ties to whoever reached that win count first, and holds only players who raced.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.h"
#include "server/scores/score_requests.h"
#include "server/scores/score_rows.h"
#include "server/scores/sql_session.h"

namespace qr::server {

// One post with the moment the server received it, which orders equal scores.
struct TimedPost {
    ScorePost post;
    std::int64_t receivedMicros = 0;  // microseconds since the epoch, strictly rising within one process
};

// Everything kept about one player.
struct PlayerRecord {
    std::string idUser;
    std::string name;
    std::string avatar;
    std::string country;
    std::int64_t bestScore = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::int64_t fails = 0;
    std::int64_t posts = 0;
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    // Applies every post in one transaction: all are durable when this returns Ok, none when it fails.
    // Called from one writer thread at a time.
    virtual Status CommitPosts(std::span<const TimedPost> posts) = 0;

    // Reads may run on any number of threads at once.
    virtual Result<std::vector<ScoreRow>> TopScores(int limit) = 0;
    virtual Result<std::vector<ScoreRow>> TopScoresInCountry(std::string_view country, int limit) = 0;
    virtual Result<std::vector<ScoreRow>> TopWins(int limit) = 0;

    virtual Result<std::optional<PlayerRecord>> FindPlayer(std::string_view idUser) = 0;
    virtual Result<std::int64_t> PlayerCount() = 0;

    // Runs `work` in one transaction on a connection of its own (any thread): committed when the work
    // returns Ok, rolled back when it fails (its reason is returned) or the commit does. A `read`
    // transaction sees one snapshot and takes no write lock.
    enum class Access { read, write };
    virtual Status RunTransaction(Access access, const std::function<Status(SqlSession&)>& work) = 0;
    // The highest migration applied.
    virtual Result<int> SchemaVersion() = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file path (created
// with its folder on first use). Migrations are applied before this returns.
Result<std::unique_ptr<ScoreStore>> OpenScoreStore(const std::string& location);

bool IsPostgresLocation(std::string_view location);

}  // namespace qr::server
