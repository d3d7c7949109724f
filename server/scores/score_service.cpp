/*
 * Routes one HTTP request to its answer. Handle spends the client address's allowance first, then
 * picks a branch by path: fixed pages and pictures, the profile forms, or the game's forms. Each
 * branch but an accepted score post replies before Handle returns; for a post, the reply sink
 * travels to the committer and is called from its callback. Posts, successful profile forms and
 * lists meet in the list cache, which the first two clear and the third fills.
 */
#include "server/scores/score_service.h"

#include <cmath>

#include "engine/io/log.h"
#include "server/scores/promotion.h"

namespace qr::server {

namespace {

constexpr std::string_view kPostPath = "/PostScoreQR.php";
constexpr std::string_view kWorldPath = "/GetScoreQR.php";
constexpr std::string_view kCountryPath = "/GetScoreCountryQR.php";
constexpr std::string_view kRacePath = "/GetDataMultiplayerQR.php";
constexpr std::string_view kMissionsPath = "/GetMissions.php";
constexpr std::string_view kChallengePath = "/GetChallenge.php";
constexpr std::string_view kLinkPath = "/Others/ChangeLink.php";
constexpr std::string_view kIconPath = "/Others/Icons/IconTumblewick.png";

// Paths are compared exactly, case included, so "/getmissions.php" ends in the 404 of Handle.
bool IsFormEndpoint(std::string_view path) {
    return path == kPostPath || path == kWorldPath || path == kCountryPath || path == kRacePath ||
           path == kMissionsPath || path == kChallengePath;
}

// A prefix test, so parameters after the type pass: "application/x-www-form-urlencoded;
// charset=UTF-8" is accepted.
bool IsFormContentType(std::string_view type) {
    // No type at all is read as a form too: the body is checked strictly either way.
    return type.empty() || type.starts_with("application/x-www-form-urlencoded");
}

}  // namespace

// Members are built in the order the class declares them: settings_ comes before the limiters, the
// cache and publicBaseUrl_, which read it. social_ is declared last, so the mutex and the string
// its callback uses exist before it and outlive it. The callback fetches the address anew on each
// call, because SetPublicBaseUrl may change it later.
ScoreService::ScoreService(ScoreStore& store, PostCommitter& committer, DailyRotation rotation,
                           ScoreServiceSettings settings)
    : store_(store),
      committer_(committer),
      rotation_(std::move(rotation)),
      settings_(std::move(settings)),
      addressLimiter_(settings_.perAddress),
      playerLimiter_(settings_.perPlayerPosts),
      listCache_(settings_.listCacheMaxAge),
      publicBaseUrl_(settings_.publicBaseUrl),
      social_(std::make_unique<SocialService>(store_, settings_.limits, settings_.social,
                                              [this] { return PublicBaseUrl(); })) {}

void ScoreService::SetPublicBaseUrl(std::string url) {
    std::lock_guard lock(publicBaseMutex_);
    publicBaseUrl_ = std::move(url);
}

// Returns a copy made under the lock, so a caller can go on using it while SetPublicBaseUrl
// replaces the string.
std::string ScoreService::PublicBaseUrl() const {
    std::lock_guard lock(publicBaseMutex_);
    return publicBaseUrl_;
}

// An unset std::function tests false, which selects the system clock; calling it unset would
// throw.
std::chrono::system_clock::time_point ScoreService::Now() const {
    return settings_.clock ? settings_.clock() : std::chrono::system_clock::now();
}

HttpReply ScoreService::Refused(int status, std::string reason) const {
    return HttpReply::Text(status, std::move(reason) + "\n");
}

// Rounds the wait up to whole seconds, the unit of Retry-After, and to at least 1, so that no
// client is told to come straight back: 2.1 becomes 3 and 0.0 becomes 1.
HttpReply ScoreService::TooManyRequests(double seconds) const {
    const long wait = std::max(1L, static_cast<long>(std::ceil(seconds)));
    HttpReply reply =
        HttpReply::Text(429, "Too many requests: try again in " + std::to_string(wait) + " s\n");
    reply.headers.emplace_back("Retry-After", std::to_string(wait));
    return reply;
}

// Each early return follows exactly one use of `reply`. A new branch must keep that, as falling
// through would answer the same request twice.
void ScoreService::Handle(HttpRequest request, ReplySink reply) {
    // Runs before the path is looked at, so unknown addresses and the health check are held to the
    // limit too.
    if (!addressLimiter_.Allow(request.clientAddress)) {
        reply(TooManyRequests(addressLimiter_.SecondsUntilAllowed(request.clientAddress)));
        return;
    }
    // A view into request.path, so `request` must not be moved from while `path` is in use.
    const std::string_view path = request.path;
    if (path == kLinkPath || path == kIconPath || path == "/") {
        if (request.method != "GET" && request.method != "HEAD") {
            HttpReply refused = Refused(405, "use GET");
            refused.headers.emplace_back("Allow", "GET, HEAD");
            reply(std::move(refused));
            return;
        }
        reply(Promotion(request));
        return;
    }
    // Other methods on a picture path fall through to the form checks below, which answer 404 for
    // a path they do not list.
    if (IsPicturePath(path) && (request.method == "GET" || request.method == "HEAD")) {
        reply(social_->HandlePicture(path));
        return;
    }
    if (SocialService::IsFormPath(path)) {
        Social(request, reply);
        return;
    }
    if (!IsFormEndpoint(path)) {
        reply(Refused(404, "no such address"));
        return;
    }
    if (request.method != "POST") {
        HttpReply refused = Refused(405, "use POST with a form");
        refused.headers.emplace_back("Allow", "POST");
        reply(std::move(refused));
        return;
    }
    if (!IsFormContentType(request.contentType)) {
        reply(Refused(415, "send application/x-www-form-urlencoded"));
        return;
    }
    auto form = FormBody::Parse(request.body, settings_.limits.form);
    if (!form) {
        // The parser's error text picks the status, so the two strings must stay equal: with other
        // wording an oversized body would get 400 instead of 413.
        reply(Refused(form.Error() == "form body too large" ? 413 : 400, form.Error()));
        return;
    }
    if (path == kPostPath) {
        Post(form.Value(), std::move(reply));
        return;
    }
    reply(List(request, form.Value()));
}

void ScoreService::Social(const HttpRequest& request, const ReplySink& reply) {
    if (request.method != "POST") {
        HttpReply refused = Refused(405, "use POST with a form");
        refused.headers.emplace_back("Allow", "POST");
        reply(std::move(refused));
        return;
    }
    if (!IsFormContentType(request.contentType)) {
        reply(Refused(415, "send application/x-www-form-urlencoded"));
        return;
    }
    auto form = FormBody::Parse(request.body, social_->FormLimitsFor(request.path));
    if (!form) {
        reply(Refused(form.Error() == "form body too large" ? 413 : 400, form.Error()));
        return;
    }
    // Logins store pictures and invitations make codes: each device gets the post rate for them.
    if (SocialService::IsRateLimitedPath(request.path)) {
        // Same limiter and key as in Post, so a device's logins, invitations, accepts and score
        // posts draw on one allowance.
        const std::string idUser(form->Find("idUser").value_or(""));
        if (!playerLimiter_.Allow(idUser)) {
            reply(TooManyRequests(playerLimiter_.SecondsUntilAllowed(idUser)));
            return;
        }
    }
    HttpReply answer = social_->HandleForm(request.path, form.Value());
    // A login renames the player in the lists and may give a picture: lists read before it are stale.
    if (answer.status == 200) listCache_.Invalidate();
    reply(std::move(answer));
}

// The fields are checked before the limiter is asked, so a malformed post takes nothing from the
// device's allowance.
void ScoreService::Post(const FormBody& form, ReplySink reply) {
    auto post = ReadScorePost(form, settings_.limits, PublicBaseUrl());
    if (!post) {
        reply(Refused(400, post.Error()));
        return;
    }
    if (!playerLimiter_.Allow(post->idUser)) {
        reply(TooManyRequests(playerLimiter_.SecondsUntilAllowed(post->idUser)));
        return;
    }
    // The outcome is known only after the commit, so the sink moves into the callback. The
    // callback also holds `this`: the service must outlive every post it has submitted.
    committer_.Submit(std::move(post.Value()), [this, reply = std::move(reply)](const Status& committed) {
        if (committed) {
            // Cleared before the reply, so a game that asks for a ranking as soon as it reads
            // "Done" is not given the list from before its post.
            listCache_.Invalidate();
            // Exactly these four bytes: the game compares the whole reply with "Done".
            reply(HttpReply::Text(200, "Done"));
        } else {
            Log::Warning("score post not stored: ", committed.Error());
            reply(HttpReply::Text(503, "not stored, post again later\n"));
        }
    });
}

HttpReply ScoreService::List(const HttpRequest& request, const FormBody& form) {
    const std::string_view path = request.path;
    if (path == kMissionsPath || path == kChallengePath) {
        const bool missions = path == kMissionsPath;
        if (Status table = CheckTable(form, missions ? kMissionsTable : kChallengeTable); !table) {
            return Refused(400, table.Error());
        }
        // Records bypass the cache: they are made from Now() on each request, so a new day shows
        // without anything having to be cleared.
        return HttpReply::Text(200,
                               missions ? rotation_.MissionRecord(Now()) : rotation_.ChallengeRecord(Now()));
    }
    const bool country = path == kCountryPath;
    auto query = ReadListQuery(form, settings_.limits, country);
    if (!query) return Refused(400, query.Error());
    // The key holds everything that selects the rows: country DE with limit 50 gives
    // "/GetScoreCountryQR.php|DE|50". Without the path, the world list and the race list could
    // answer for each other.
    const std::string cacheKey =
        std::string(path) + "|" + query->country + "|" + std::to_string(query->limit);
    if (auto cached = listCache_.Find(cacheKey)) return HttpReply::Text(200, std::move(*cached));
    // Read before the query on purpose. If a commit cleared the cache while the query ran, a
    // generation read afterwards would pass off the older rows as current.
    const std::uint64_t generation = listCache_.Generation();
    Result<std::vector<ScoreRow>> rows = path == kRacePath ? store_.TopWins(query->limit)
                                         : country ? store_.TopScoresInCountry(query->country, query->limit)
                                                   : store_.TopScores(query->limit);
    if (!rows) {
        // A failure returns before Store, so the error is not cached and the next request queries
        // again.
        Log::Warning("score list not read: ", rows.Error());
        return Refused(503, "lists unavailable, try again later");
    }
    std::string reply = FormatScoreRows(rows.Value(), PublicBaseUrl());
    listCache_.Store(cacheKey, generation, reply);
    return HttpReply::Text(200, std::move(reply));
}

HttpReply ScoreService::Promotion(const HttpRequest& request) const {
    if (request.path == "/") return HttpReply::Text(200, "quillrun score server\n");
    if (request.path == kIconPath) {
        const auto& png = PromotionIconPng();
        HttpReply reply;
        reply.contentType = "image/png";
        reply.body.assign(png.begin(), png.end());
        reply.headers.emplace_back("Cache-Control", "public, max-age=86400");
        return reply;
    }
    // Only kLinkPath is left here, as Handle passes no other path. The index is compared as text,
    // so a missing one and "00" both end in 404.
    const std::string* index = request.Query("index");
    if (index == nullptr || *index != "0") return Refused(404, "no such link");
    // 302 marks the redirect as temporary, so browsers ask again and a changed storeUrl takes
    // effect.
    if (!settings_.storeUrl.empty()) {
        HttpReply reply = HttpReply::Text(302, "");
        reply.headers.emplace_back("Location", settings_.storeUrl);
        return reply;
    }
    HttpReply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = PromotionPageHtml(std::string(kIconPath));
    return reply;
}

}  // namespace qr::server
