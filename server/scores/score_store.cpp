/*
 * Picks the storage backend from the prefix of the location and returns the opened store behind
 * the common interface, or the backend's own error.
 */
#include "server/scores/score_store.h"

#include "server/scores/postgres_score_store.h"
#include "server/scores/sqlite_score_store.h"

namespace qr::server {

bool IsPostgresLocation(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

Result<std::unique_ptr<ScoreStore>> OpenScoreStore(const std::string& location) {
    using R = Result<std::unique_ptr<ScoreStore>>;
    if (IsPostgresLocation(location)) {
        auto store = PostgresScoreStore::Open(location);
        if (!store) return R::Failure(store.Error());
        // The backend's pointer becomes a ScoreStore pointer, whose virtual destructor lets it be
        // deleted through the base.
        return std::unique_ptr<ScoreStore>(std::move(store.Value()));
    }
    auto store = SqliteScoreStore::Open(location);
    if (!store) return R::Failure(store.Error());
    return std::unique_ptr<ScoreStore>(std::move(store.Value()));
}

}  // namespace qr::server
