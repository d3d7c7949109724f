/*
 * Turns a parsed form into a typed score post or list query, or into a failure naming the first
 * field that is wrong. The table is checked before anything else, then the required fields, then
 * the optional ones. Required fields and numbers are refused when bad, while a post's name, avatar
 * and country are replaced by a usable value instead. All numbers go through ParseWholeNumber, so
 * they share one syntax and one set of error texts.
 */
#include "server/scores/score_requests.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "server/scores/hosted_pictures.h"
#include "server/scores/text_cleaning.h"

namespace qr::server {

namespace {

// Checks presence only; what the value holds is left to the caller.
Result<std::string_view> Required(const FormBody& form, std::string_view key) {
    auto value = form.Find(key);
    if (!value) return Result<std::string_view>::Failure("missing field '" + std::string(key) + "'");
    return *value;
}

Result<int> RaceCount(const FormBody& form, std::string_view key, const InputLimits& limits) {
    // The counters are optional: a post from before races existed simply has none.
    auto text = form.Find(key);
    if (!text) return 0;
    auto count = ParseWholeNumber(*text, 0, limits.maxRaceCount);
    if (!count) return Result<int>::Failure("field '" + std::string(key) + "': " + count.Error());
    // The cast loses nothing: the value lies between 0 and maxRaceCount, which is itself an int.
    return static_cast<int>(count.Value());
}

}  // namespace

Result<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t minimum, std::int64_t maximum) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Twenty characters are enough for the longest 64-bit value, "-9223372036854775808"; longer
    // text could only be zero-padded or too large.
    if (text.empty() || text.size() > 20 || text.front() == '+') {
        return Result<std::int64_t>::Failure("not a whole number");
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and is caught
    // by the end check. A number too big for 64 bits also ends here, not in the range message
    // below.
    if (error != std::errc{} || end != last) return Result<std::int64_t>::Failure("not a whole number");
    if (value < minimum || value > maximum) {
        return Result<std::int64_t>::Failure("out of range " + std::to_string(minimum) + ".." +
                                             std::to_string(maximum));
    }
    return value;
}

Status CheckTable(const FormBody& form, std::string_view expected) {
    auto table = form.Find("table");
    if (!table) return Status::Failure("missing field 'table'");
    if (*table != expected) return Status::Failure("unknown table");
    return {};
}

Result<ScorePost> ReadScorePost(const FormBody& form, const InputLimits& limits,
                                std::string_view publicBaseUrl) {
    using R = Result<ScorePost>;
    if (Status table = CheckTable(form, kScoreTable); !table) return R::Failure(table.Error());

    auto idUser = Required(form, "idUser");
    if (!idUser) return R::Failure(idUser.Error());
    // "Null" is what the game holds when the device has no id; it names nobody.
    if (!IsDeviceId(idUser.Value(), limits.maxDeviceIdBytes) || idUser.Value() == "Null") {
        return R::Failure("field 'idUser': not a device id");
    }
    auto scoreText = Required(form, "score");
    if (!scoreText) return R::Failure(scoreText.Error());
    auto score = ParseWholeNumber(scoreText.Value(), 0, limits.maxScore);
    if (!score) return R::Failure("field 'score': " + score.Error());

    ScorePost post;
    post.idUser = std::string(idUser.Value());
    post.score = score.Value();
    // From here a missing field no longer fails the post: without a name the cleaner gets "" and
    // kNamelessPlayer to fall back on.
    post.name = CleanDisplayName(form.Find("name").value_or(""), limits.maxNameBytes, kNamelessPlayer);
    const std::string_view avatar = form.Find("avatar").value_or("Null");
    // Must run before the general cleaning, which would otherwise store a hosted picture with the
    // server's current address in it. An empty result means the avatar is not one of ours.
    post.avatar = OwnPicturePath(avatar, publicBaseUrl);
    if (post.avatar.empty()) post.avatar = CleanAvatarUrl(avatar, limits.maxAvatarBytes);
    const std::string_view country = form.Find("country").value_or("Null");
    post.country = IsCountryCode(country) ? std::string(country) : std::string("Null");

    auto win = RaceCount(form, "win", limits);
    auto lose = RaceCount(form, "lose", limits);
    auto fail = RaceCount(form, "fail", limits);
    // All three are parsed first, then reported in the order win, lose, fail, so a post with
    // several bad counters names the first of them.
    for (const Result<int>* count : {&win, &lose, &fail}) {
        if (!*count) return R::Failure(count->Error());
    }
    post.win = win.Value();
    post.lose = lose.Value();
    post.fail = fail.Value();
    return post;
}

Result<ListQuery> ReadListQuery(const FormBody& form, const InputLimits& limits, bool withCountry) {
    using R = Result<ListQuery>;
    if (Status table = CheckTable(form, kScoreTable); !table) return R::Failure(table.Error());
    ListQuery query;
    query.limit = limits.defaultListLimit;
    if (auto limitText = form.Find("limit")) {
        // Any whole number is accepted and clamped: a client asking for more simply gets the most we send.
        auto limit = ParseWholeNumber(*limitText, INT64_MIN, INT64_MAX);
        if (!limit) return R::Failure("field 'limit': " + limit.Error());
        // With the default maximum of 100, a limit of 500 becomes 100, and 0 or -5 becomes 1. The
        // lower bound is applied last, so the result is at least 1 whatever maximum is configured.
        const std::int64_t clamped =
            std::max<std::int64_t>(1, std::min<std::int64_t>(limit.Value(), limits.maxListLimit));
        query.limit = static_cast<int>(clamped);
    }
    if (withCountry) {
        auto country = Required(form, "country");
        if (!country) return R::Failure(country.Error());
        // A post with a bad country is stored under "Null", but a country list has nothing to
        // select by without a valid one, so the query fails.
        if (!IsCountryCode(country.Value())) return R::Failure("field 'country': not a country code");
        query.country = std::string(country.Value());
    }
    return query;
}

}  // namespace qr::server
