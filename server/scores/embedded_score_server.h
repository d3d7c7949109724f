// The score server inside the game's own process, for a game with no server configured: the same server
// code on a loopback port, on its own threads, with its SQLite file in a folder the game chooses. The game
// points its score addresses at BaseUrl() and everything works offline, as it would against a shared server.
//
//     qr::server::EmbeddedScoreServer scores;
//     if (auto started = scores.Start(dataDir / "scores.db"); !started) { /* log started.Error() */ }
//     std::string base = scores.BaseUrl();  // "http://127.0.0.1:41234/"
//     ...
//     scores.Stop();  // also on destruction
//
// Start, Stop and the getters are for the game's main thread. Stop answers every post already received
// before it returns, so a post the game saw answered "Done" is on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/result.h"

namespace qr::server {

class ScoreServer;

class EmbeddedScoreServer {
  public:
    EmbeddedScoreServer();
    ~EmbeddedScoreServer();
    EmbeddedScoreServer(const EmbeddedScoreServer&) = delete;
    EmbeddedScoreServer& operator=(const EmbeddedScoreServer&) = delete;

    // Opens (or creates) `dbFile` and starts serving on host:port; port 0 picks a free one. Only loopback
    // hosts are accepted: an embedded server is never reachable from other machines. Starting a running
    // server is an error.
    Status Start(const std::filesystem::path& dbFile, std::string host = "127.0.0.1", std::uint16_t port = 0);
    bool Running() const;
    // 0 when not running.
    std::uint16_t Port() const;
    // "http://127.0.0.1:<port>/", ending with "/"; empty when not running.
    std::string BaseUrl() const;
    void Stop();

  private:
    std::unique_ptr<ScoreServer> server_;
};

}  // namespace qr::server
