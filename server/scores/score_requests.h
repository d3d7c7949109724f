// The score endpoints' forms read into typed requests. Everything a client sends is checked here, before
// any storage sees it: the table name the game uses, whole numbers in range, a usable device id, and
// names and avatar addresses cleaned so they cannot break anyone's list. A failure carries a short reason
// for the client; it is sent with an HTTP error status, never as a list or a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/result.h"
#include "server/scores/form_body.h"

namespace qr::server {

// The `table` value each endpoint expects: the game sends these and nothing else.
inline constexpr std::string_view kScoreTable = "useZephtrack";
inline constexpr std::string_view kMissionsTable = "MissionsoMav";
inline constexpr std::string_view kChallengeTable = "ChallengeoMav";

struct InputLimits {
    FormLimits form;
    std::size_t maxDeviceIdBytes = 128;
    // Stored names are cut to this many bytes (on a character boundary): long enough for any display name.
    std::size_t maxNameBytes = 64;
    std::size_t maxAvatarBytes = 256;
    std::int64_t maxScore = 2'000'000'000;
    // Race counters sent with one post: races since the last successful post, a handful in practice.
    int maxRaceCount = 1000;
    // `limit` of the list endpoints: used when absent, and the most rows one reply holds.
    int defaultListLimit = 30;
    int maxListLimit = 100;
};

// A score post as it will be stored.
struct ScorePost {
    std::string idUser;
    std::string name;
    std::string avatar;   // an http(s) address, a hosted picture's path ("/..."), or "Null"
    std::string country;  // letters, or "Null"
    std::int64_t score = 0;
    int win = 0;
    int lose = 0;
    int fail = 0;
};

struct ListQuery {
    int limit = 30;
    std::string country;  // the country list only
};

// Name shown for a player whose name cleaned down to nothing.
inline constexpr std::string_view kNamelessPlayer = "Player";

// `publicBaseUrl`: the server's own address; an avatar that is one of the profile pictures it hosts is kept
// as the picture's path ("/<publicId>/picture"), so lists send it under whatever address the server has.
Result<ScorePost> ReadScorePost(const FormBody& form, const InputLimits& limits,
                                std::string_view publicBaseUrl = {});
// `withCountry`: the country list, which also needs `country`.
Result<ListQuery> ReadListQuery(const FormBody& form, const InputLimits& limits, bool withCountry);
// The mission and challenge forms carry only their table.
Status CheckTable(const FormBody& form, std::string_view expected);

// A whole decimal number in [minimum, maximum]: digits only, an optional leading "-", no spaces, no
// fraction, no exponent.
Result<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t minimum, std::int64_t maximum);

}  // namespace qr::server
