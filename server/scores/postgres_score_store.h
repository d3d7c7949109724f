// The PostgreSQL backend (libpq), for a server shared by many players and run as several processes on one
// database: the processes keep no state of their own, so every one of them gives the same lists.
// Migrations run under an advisory lock, so processes starting together apply each one once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/scores/score_store.h"

namespace qr::server {

class PostgresScoreStore final : public ScoreStore {
  public:
    // `connection`: a libpq connection string, e.g. "postgresql://user@127.0.0.1:5432/quillrun".
    static Result<std::unique_ptr<PostgresScoreStore>> Open(const std::string& connection);
    ~PostgresScoreStore() override;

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
    struct Lease;

    explicit PostgresScoreStore(std::string connection);
    Result<Lease> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    Result<std::vector<ScoreRow>> ReadRows(std::string_view statement,
                                           const std::vector<std::string>& parameters);

    std::string connectionString_;
    std::unique_ptr<Connection> writer_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
};

}  // namespace qr::server
