// The score database's schema as numbered migrations, written once in the SQL both backends understand.
// A store applies, in one transaction each, every migration above the highest one recorded in
// `schema_migrations`; a migration is never edited once shipped, only followed by a new one.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace qr::server {

struct Migration {
    int number;
    std::string_view sql;  // one or more statements separated by ";"
};

std::span<const Migration> ScoreMigrations();

// The statements of one migration, split at ";" (the schema holds no ";" inside literals).
std::vector<std::string_view> SplitStatements(std::string_view sql);

// The shared statements. Parameters are written $1, $2 ... (PostgreSQL's form; the SQLite store turns
// them into ?1, ?2 ...).
namespace sql {
extern const std::string_view kUpsertPost;
extern const std::string_view kTopScores;
extern const std::string_view kTopScoresInCountry;
extern const std::string_view kTopWins;
extern const std::string_view kFindPlayer;
extern const std::string_view kPlayerCount;
}  // namespace sql

}  // namespace qr::server
