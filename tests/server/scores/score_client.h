// A blocking client for the score server's tests: form POSTs and GETs through the engine's web client,
// the same code the game uses, waiting for each reply.
#pragma once

#include <cstdint>
#include <string>

#include "engine/io/web_client.h"
#include "engine/io/web_form.h"

namespace qr::testing {

struct ScoreReply {
    long status = 0;   // HTTP status; 0 when no reply came
    std::string text;  // what the game would read: empty for any HTTP error
};

// Sends `request` as given on a fresh loopback connection and returns everything the server wrote until it
// closed the connection (or `timeoutMs` passed with nothing new). For requests the web client would not
// send: broken bodies, slow or half-sent requests.
std::string RawHttpExchange(std::uint16_t port, const std::string& request, int timeoutMs = 5000);

class ScoreClient {
  public:
    explicit ScoreClient(std::string baseUrl, WebClientSettings settings = {});

    ScoreReply Post(const std::string& path, const WebForm& form);
    ScoreReply Get(const std::string& path);

    // The game's own score post for a player.
    ScoreReply PostScore(const std::string& idUser, long long score, const std::string& name = "Player",
                         const std::string& country = "US", int win = 0, int lose = 0, int fail = 0,
                         const std::string& avatar = "Null");
    // The game's list requests.
    ScoreReply World(int limit = 30);
    ScoreReply Country(const std::string& country, int limit = 30);
    ScoreReply Races(int limit = 30);

  private:
    ScoreReply Wait(const WebRequestPtr& request);

    std::string baseUrl_;
    WebClient client_;
};

}  // namespace qr::testing
