// The score server's endpoints: the six form POSTs the game makes, the two promotion addresses, and "/"
// as a health check. Replies use exactly the game's text formats: "Done" for a stored post; score rows
// "name;avatar;value" joined by line feeds, or "null" for an empty list; one mission or challenge record.
// Anything refused gets an HTTP error status with a short reason, which the game reads as no reply.
//
// Checks, in order: the path and method, the client address's rate limit, the form (size, encoding, table,
// fields), then for posts the device id's rate limit. A post is answered only after it is committed
// (PostCommitter); lists and records are answered at once, lists from a cache that every commit clears.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/scores/daily_rotation.h"
#include "server/scores/http_exchange.h"
#include "server/scores/list_cache.h"
#include "server/scores/post_committer.h"
#include "server/scores/rate_limiter.h"
#include "server/scores/score_requests.h"
#include "server/scores/score_store.h"
#include "server/scores/social_service.h"

namespace qr::server {

struct ScoreServiceSettings {
    InputLimits limits;
    // Every request from one client address. Generous: players behind one address share it.
    RateLimit perAddress{20, 100};
    // Score posts from one device id: a game posts after each run and when it opens a ranking.
    RateLimit perPlayerPosts{1, 20};
    // The server's own public address, ending with "/": avatars stored as server paths (the profile
    // pictures the server hosts, "/<publicId>/picture") are sent as this address followed by the path.
    std::string publicBaseUrl;
    SocialSettings social;
    // Where "Others/ChangeLink.php?index=0" sends the browser; without one it shows the game's own page.
    std::string storeUrl;
    // How long a list reply may be served again without a query while this process has committed no
    // post: 0 queries every time; max() for a database only this server writes (a SQLite file), where
    // its own commits are the only changes. ScoreServer picks by backend.
    std::chrono::steady_clock::duration listCacheMaxAge{0};
    // Today, for the daily records; the system clock unless a test sets another.
    std::function<std::chrono::system_clock::time_point()> clock;
};

class ScoreService final : public HttpHandler {
  public:
    ScoreService(ScoreStore& store, PostCommitter& committer, DailyRotation rotation,
                 ScoreServiceSettings settings);

    void Handle(HttpRequest request, ReplySink reply) override;

    // Sets the public address once it is known (a server on a port the system picks learns it only after
    // it listens). Safe while requests are served.
    void SetPublicBaseUrl(std::string url);
    std::string PublicBaseUrl() const;

  private:
    HttpReply Refused(int status, std::string reason) const;
    HttpReply TooManyRequests(double seconds) const;
    void Post(const FormBody& form, ReplySink reply);
    HttpReply List(const HttpRequest& request, const FormBody& form);
    HttpReply Promotion(const HttpRequest& request) const;
    void Social(const HttpRequest& request, const ReplySink& reply);
    std::chrono::system_clock::time_point Now() const;

    ScoreStore& store_;
    PostCommitter& committer_;
    DailyRotation rotation_;
    ScoreServiceSettings settings_;
    RateLimiter addressLimiter_;
    RateLimiter playerLimiter_;
    ListCache listCache_;
    mutable std::mutex publicBaseMutex_;
    std::string publicBaseUrl_;
    std::unique_ptr<SocialService> social_;
};

}  // namespace qr::server
