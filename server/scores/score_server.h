// One running score server: the store, the group-commit writer, the endpoints and the HTTP listener, put
// together from ServerSettings. The program and the game's embedded server both run exactly this.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/result.h"
#include "server/scores/http_listener.h"
#include "server/scores/score_service.h"

namespace qr::server {

struct ServerSettings {
    HttpListenerSettings listen;
    // A SQLite file path, or a "postgresql://" connection string.
    std::string database;
    // Files holding the PEM certificate chain and key; both set serves https.
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
    // The zone whose midnight starts a new day of missions and challenges.
    std::string timeZone = "UTC";
    // PostgreSQL only (other processes may write the same database): how long a list reply may be reused,
    // so lists of several processes differ by at most this. 0, the default, queries every time. A SQLite
    // file belongs to one server process, whose own commits clear its cache.
    std::chrono::milliseconds sharedListCacheAge{0};
    ScoreServiceSettings service;
};

class ScoreServer {
  public:
    static Result<std::unique_ptr<ScoreServer>> Start(ServerSettings settings);
    // Stop(), if not done yet.
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    std::uint16_t Port() const;
    // "http://127.0.0.1:8080/" (or https), always ending with "/"; an IPv6 host is bracketed.
    std::string BaseUrl() const;
    ScoreStore& Store() { return *store_; }

    // Stops taking connections, answers every post already received (after its commit), then closes.
    void Stop();

  private:
    ScoreServer() = default;

    ServerSettings settings_;
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<PostCommitter> committer_;
    std::unique_ptr<ScoreService> service_;
    std::unique_ptr<HttpListener> listener_;
};

// The address clients use for a listener on `host`:`port`; a wildcard host reads as loopback.
std::string BaseUrlFor(const std::string& host, std::uint16_t port, bool tls);

}  // namespace qr::server
