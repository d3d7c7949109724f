// The SQLite backend: one database file in WAL mode, so readers never wait for the writer. Commits are
// synchronous=FULL: a post is on disk when CommitPosts returns, whatever happens to the process next.
// Reads use a small pool of connections, one per concurrent reader.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/scores/score_store.h"

struct sqlite3;

namespace qr::server {

class SqliteScoreStore final : public ScoreStore {
  public:
    // Creates the file (and its folder) when missing and applies the migrations.
    static Result<std::unique_ptr<SqliteScoreStore>> Open(const std::filesystem::path& file);
    ~SqliteScoreStore() override;

    Status CommitPosts(std::span<const TimedPost> posts) override;
    Result<std::vector<ScoreRow>> TopScores(int limit) override;
    Result<std::vector<ScoreRow>> TopScoresInCountry(std::string_view country, int limit) override;
    Result<std::vector<ScoreRow>> TopWins(int limit) override;
    Result<std::optional<PlayerRecord>> FindPlayer(std::string_view idUser) override;
    Result<std::int64_t> PlayerCount() override;
    Status RunTransaction(Access access, const std::function<Status(SqlSession&)>& work) override;
    Result<int> SchemaVersion() override;

  private:
    class Connection;
    struct Lease;  // a pooled reader connection, returned when the lease ends

    explicit SqliteScoreStore(std::filesystem::path file);
    Result<Lease> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    Result<std::vector<ScoreRow>> ReadRows(std::string_view statement, std::string_view text, int limit);

    std::filesystem::path file_;
    std::unique_ptr<Connection> writer_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
};

}  // namespace qr::server
