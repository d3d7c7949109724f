// quillrun-server: the score server as a program. Flags as in CommandLineUsage(); runs until SIGINT or
// SIGTERM, then answers the posts it has received (after their commit) and exits.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/io/log.h"
#include "server/scores/command_line.h"
#include "server/scores/score_server.h"

namespace {

void BlockStopSignals(sigset_t& set) {
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Blocked before any thread starts, so every thread inherits the mask and sigwait below gets them.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qr::server;
    auto line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line) {
        std::fprintf(stderr, "quillrun-server: %s\n\n%s", line.Error().c_str(), CommandLineUsage().c_str());
        return 2;
    }
    if (line->showHelp) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }
    sigset_t stopSignals;
    BlockStopSignals(stopSignals);

    const bool postgres = IsPostgresLocation(line->settings.database);
    auto server = ScoreServer::Start(line->settings);
    if (!server) {
        std::fprintf(stderr, "quillrun-server: %s\n", server.Error().c_str());
        return 1;
    }
    // The connection string may hold a password, so only the kind of database is shown.
    qr::Log::Info("quillrun-server: serving ", server.Value()->BaseUrl(), " with ",
                  postgres ? std::string("PostgreSQL") : "SQLite file " + line->settings.database,
                  ", day changes at midnight ", line->settings.timeZone);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    qr::Log::Info("quillrun-server: stopping");
    server.Value()->Stop();
    return 0;
}
