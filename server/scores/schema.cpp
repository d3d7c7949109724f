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

// 2: social profiles (held by a device through a key whose hash is kept), invitation codes and friends.
// A profile's picture is the server's own PNG of it, in base 64 text, so one schema and one text
// parameter path serve both backends; picture_path is the address it is served at ('' without one), kept
// apart so the lists never read the picture itself. Friendships are kept both ways, one row per direction.
constexpr std::string_view kMigration2 = R"(
CREATE TABLE profiles (
    id_user           TEXT PRIMARY KEY,
    public_id         TEXT NOT NULL UNIQUE,
    key_hash          TEXT NOT NULL,
    name              TEXT NOT NULL,
    picture           TEXT NOT NULL,
    picture_path      TEXT NOT NULL,
    invites_accepted  BIGINT NOT NULL DEFAULT 0,
    created_at        BIGINT NOT NULL,
    updated_at        BIGINT NOT NULL
);
CREATE TABLE invitations (
    code        TEXT PRIMARY KEY,
    id_user     TEXT NOT NULL,
    uses_left   BIGINT NOT NULL,
    created_at  BIGINT NOT NULL
);
CREATE INDEX invitations_by_player ON invitations (id_user, created_at);
CREATE TABLE friends (
    id_user    TEXT NOT NULL,
    friend_id  TEXT NOT NULL,
    made_at    BIGINT NOT NULL,
    PRIMARY KEY (id_user, friend_id)
)
)";

constexpr std::array<Migration, 2> kMigrations{{{1, kMigration1}, {2, kMigration2}}};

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

// A player with a social profile is listed by the profile's name and, once it has one, its picture
// (whatever the last post carried: a post made before the game had fetched its profile must not hide them).
#define QR_LISTED                        \
    "SELECT COALESCE(pr.name, p.name), " \
    "CASE WHEN pr.picture_path IS NULL OR pr.picture_path = '' THEN p.avatar ELSE pr.picture_path END, "
#define QR_LISTED_FROM " FROM players p LEFT JOIN profiles pr ON pr.id_user = p.id_user "
const std::string_view kTopScores =
    QR_LISTED "p.best_score" QR_LISTED_FROM "ORDER BY p.best_score DESC, p.best_at, p.id_user LIMIT $1";
const std::string_view kTopScoresInCountry =
    QR_LISTED "p.best_score" QR_LISTED_FROM
              "WHERE p.country = $1 "
              "ORDER BY p.best_score DESC, p.best_at, p.id_user LIMIT $2";
const std::string_view kTopWins = QR_LISTED "p.wins" QR_LISTED_FROM
                                            "WHERE p.wins + p.losses + p.fails > 0 "
                                            "ORDER BY p.wins DESC, p.wins_at, p.id_user LIMIT $1";
#undef QR_LISTED
#undef QR_LISTED_FROM
const std::string_view kFindPlayer =
    "SELECT id_user, name, avatar, country, best_score, wins, losses, fails, posts FROM players "
    "WHERE id_user = $1";
const std::string_view kPlayerCount = "SELECT COUNT(*) FROM players";

// ---- social ----
// A profile as the social endpoints read it: public id, key hash, name, whether it has a picture (0 or 1)
// and how many friends its invitations brought.
const std::string_view kFindProfile =
    "SELECT public_id, key_hash, name, CASE WHEN picture = '' THEN 0 ELSE 1 END, invites_accepted "
    "FROM profiles WHERE id_user = $1";
// $1 id, $2 public id, $3 key hash, $4 name, $5 picture, $6 its path, $7 now.
const std::string_view kInsertProfile =
    "INSERT INTO profiles (id_user, public_id, key_hash, name, picture, picture_path, invites_accepted, "
    "created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $6, 0, $7, $7)";
const std::string_view kUpdateProfileName =
    "UPDATE profiles SET name = $2, updated_at = $3 WHERE id_user = $1";
// $1 id, $2 picture, $3 its path, $4 now.
const std::string_view kUpdateProfilePicture =
    "UPDATE profiles SET picture = $2, picture_path = $3, updated_at = $4 WHERE id_user = $1";
const std::string_view kProfilePicture = "SELECT picture FROM profiles WHERE public_id = $1";

const std::string_view kCountInvitationsSince =
    "SELECT COUNT(*) FROM invitations WHERE id_user = $1 AND created_at > $2";
// $1 code, $2 id, $3 uses, $4 now.
const std::string_view kInsertInvitation =
    "INSERT INTO invitations (code, id_user, uses_left, created_at) VALUES ($1, $2, $3, $4)";
const std::string_view kFindInvitation =
    "SELECT id_user, uses_left, created_at FROM invitations WHERE code = $1";
// Taken only while a use is left, so two players accepting the last use cannot both have it.
const std::string_view kUseInvitation =
    "UPDATE invitations SET uses_left = uses_left - 1 WHERE code = $1 AND uses_left > 0";
const std::string_view kAddFriend =
    "INSERT INTO friends (id_user, friend_id, made_at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING";
const std::string_view kAreFriends = "SELECT 1 FROM friends WHERE id_user = $1 AND friend_id = $2";
const std::string_view kCountAcceptedInvitation =
    "UPDATE profiles SET invites_accepted = invites_accepted + 1 WHERE id_user = $1";
// The player and every friend with a profile, by best score (0 before any post); $1 the player, $2 limit.
const std::string_view kFriendScores =
    "SELECT pr.public_id, pr.name, COALESCE(p.best_score, 0) AS score FROM profiles pr "
    "LEFT JOIN players p ON p.id_user = pr.id_user "
    "WHERE pr.id_user = $1 OR pr.id_user IN (SELECT friend_id FROM friends WHERE id_user = $1) "
    "ORDER BY score DESC, pr.public_id LIMIT CAST($2 AS INTEGER)";

}  // namespace sql

}  // namespace qr::server
