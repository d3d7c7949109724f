/*
 * Settles the score server's address: one from the command line wins, and an empty one starts an
 * embedded server unless the bot plays.
 */
#include "apps/quillrun/score_server_setup.h"

#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "game/state/modules.h"
#include "server/scores/embedded_score_server.h"

namespace qr {

ScoreServerSetup::ScoreServerSetup() = default;

ScoreServerSetup::~ScoreServerSetup() {
    if (embedded_) embedded_->Stop();
}

bool ScoreServerSetup::embedded() const {
    return embedded_ && embedded_->Running();
}

std::string ScoreServerSetup::Start(const CommandLine& line) {
    std::string base = line.scoreServer;
    if (base.empty() && !line.autoplay) {
        auto server = std::make_unique<server::EmbeddedScoreServer>();
        const std::filesystem::path file = Paths::DataDir() / "scores.db";
        if (auto started = server->Start(file); started.Ok()) {
            base = server->BaseUrl();
            // Kept only after a successful start; otherwise the local server is destroyed here and
            // embedded_ stays null, which embedded() and the destructor check for.
            embedded_ = std::move(server);
        } else {
            Log::Warning("the score server could not start (", started.Error(),
                         "); leaderboards, missions and challenges wait for one");
        }
    }
    // An empty address leaves the game's settings untouched.
    if (!base.empty()) Modules::SetServerAddresses(base, base);
    return base;
}

}  // namespace qr
