// Where the game's score server is: the address given with --score-server, or else the same server code
// started inside this process on a loopback port with its SQLite file in the player's data folder, so
// leaderboards, missions and challenges work with nothing else running. The address is handed to the game
// as a setting (Modules::SetServerAddresses); the game itself never links the server.
//
// The bot's runs (--autoplay) stay offline unless an address is given: a run must be the same for a seed,
// whatever a server answers and whenever.
#pragma once

#include <memory>
#include <string>

#include "apps/quillrun/command_line.h"

namespace qr {

namespace server {
class EmbeddedScoreServer;
}

class ScoreServerSetup {
  public:
    ScoreServerSetup();
    // Stops the embedded server, if one runs (every post it answered is on disk by then).
    ~ScoreServerSetup();
    ScoreServerSetup(const ScoreServerSetup&) = delete;
    ScoreServerSetup& operator=(const ScoreServerSetup&) = delete;

    // Chooses the address and sets it on the game; returns it ("" when the game stays offline).
    std::string Start(const CommandLine& line);
    bool embedded() const;

  private:
    std::unique_ptr<server::EmbeddedScoreServer> embedded_;
};

}  // namespace qr
