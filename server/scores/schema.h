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
// Social profiles, invitations and friends (social_service.cpp).
extern const std::string_view kFindProfile;
extern const std::string_view kInsertProfile;
extern const std::string_view kUpdateProfileName;
extern const std::string_view kUpdateProfilePicture;
extern const std::string_view kProfilePicture;
extern const std::string_view kCountInvitationsSince;
extern const std::string_view kInsertInvitation;
extern const std::string_view kFindInvitation;
extern const std::string_view kUseInvitation;
extern const std::string_view kAddFriend;
extern const std::string_view kAreFriends;
extern const std::string_view kCountAcceptedInvitation;
extern const std::string_view kFriendScores;
}  // namespace sql

}  // namespace qr::server
