#include "server/scores/schema.h"

#include <array>
#include <vector>

namespace qr::server {

namespace {

// 1: players with their best score, when they reached it, and their race totals.
// best_at and wins_at (microseconds) order equal scores and equal win counts: earlier first.
constexpr std::string_view kMigration1 = R"(
CREATE TABLE players (
    id_user     TEXT PRIMARY KEY,
    name        TEXT NOT NULL,
    avatar      TEXT NOT NULL,
    country     TEXT NOT NULL,
    best_score  BIGINT NOT NULL,
    best_at     BIGINT NOT NULL,
    wins        BIGINT NOT NULL DEFAULT 0,
    losses      BIGINT NOT NULL DEFAULT 0,
    fails       BIGINT NOT NULL DEFAULT 0,
    wins_at     BIGINT NOT NULL,
    posts       BIGINT NOT NULL DEFAULT 0,
    created_at  BIGINT NOT NULL,
    updated_at  BIGINT NOT NULL
);
CREATE INDEX players_by_score ON players (best_score DESC, best_at, id_user);
CREATE INDEX players_by_country ON players (country, best_score DESC, best_at, id_user);
CREATE INDEX players_by_wins ON players (wins DESC, wins_at, id_user)
)";

constexpr std::array<Migration, 1> kMigrations{{{1, kMigration1}}};

}  // namespace

std::span<const Migration> ScoreMigrations() {
    return kMigrations;
}

std::vector<std::string_view> SplitStatements(std::string_view text) {
    std::vector<std::string_view> statements;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view statement = text.substr(0, end);
        const std::size_t first = statement.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos) statements.push_back(statement.substr(first));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return statements;
}

namespace sql {

// $1 id, $2 name, $3 avatar, $4 country, $5 score, $6 received at, $7 wins, $8 losses, $9 fails.
// In the update every right-hand side reads the row as it was, so the order of the assignments is free.
const std::string_view kUpsertPost = R"(
INSERT INTO players (id_user, name, avatar, country, best_score, best_at, wins, losses, fails, wins_at, posts,
                     created_at, updated_at)
VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $6, 1, $6, $6)
ON CONFLICT (id_user) DO UPDATE SET
    name = excluded.name,
    avatar = excluded.avatar,
    country = excluded.country,
    best_score = CASE WHEN excluded.best_score > players.best_score THEN excluded.best_score
                      ELSE players.best_score END,
    best_at = CASE WHEN excluded.best_score > players.best_score THEN excluded.best_at ELSE players.best_at END,
    wins = players.wins + excluded.wins,
    losses = players.losses + excluded.losses,
    fails = players.fails + excluded.fails,
    wins_at = CASE WHEN excluded.wins > 0 THEN excluded.wins_at ELSE players.wins_at END,
    posts = players.posts + 1,
    updated_at = excluded.updated_at)";

const std::string_view kTopScores =
    "SELECT name, avatar, best_score FROM players ORDER BY best_score DESC, best_at, id_user LIMIT $1";
const std::string_view kTopScoresInCountry =
    "SELECT name, avatar, best_score FROM players WHERE country = $1 "
    "ORDER BY best_score DESC, best_at, id_user LIMIT $2";
const std::string_view kTopWins =
    "SELECT name, avatar, wins FROM players WHERE wins + losses + fails > 0 "
    "ORDER BY wins DESC, wins_at, id_user LIMIT $1";
const std::string_view kFindPlayer =
    "SELECT id_user, name, avatar, country, best_score, wins, losses, fails, posts FROM players "
    "WHERE id_user = $1";
const std::string_view kPlayerCount = "SELECT COUNT(*) FROM players";

}  // namespace sql

}  // namespace qr::server
