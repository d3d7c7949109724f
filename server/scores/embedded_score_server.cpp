/*
 * Wraps one ScoreServer behind a pointer that doubles as the running flag: null means stopped.
 * Start checks the host, fills the settings and sets the pointer only on success, so a failed
 * Start can be tried again.
 */
#include "server/scores/embedded_score_server.h"

#include "server/scores/score_server.h"

namespace qr::server {

// Defined here rather than in the header because unique_ptr needs the complete ScoreServer type to
// destroy it.
EmbeddedScoreServer::EmbeddedScoreServer() = default;
EmbeddedScoreServer::~EmbeddedScoreServer() {
    Stop();
}

Status EmbeddedScoreServer::Start(const std::filesystem::path& dbFile, std::string host, std::uint16_t port) {
    if (server_) return Status::Failure("the embedded score server is already running");
    // HttpListener takes numeric addresses only, so the name is replaced before the loopback test.
    if (host == "localhost") host = "127.0.0.1";
    if (!host.starts_with("127.") && host != "::1") {
        return Status::Failure("the embedded score server listens on loopback only, not " + host);
    }
    ServerSettings settings;
    settings.listen.host = std::move(host);
    settings.listen.port = port;
    // One player and a few requests a minute: two threads are plenty.
    settings.listen.threads = 2;
    settings.database = dbFile.string();
    auto server = ScoreServer::Start(std::move(settings));
    if (!server) return Status::Failure(server.Error());
    server_ = std::move(server.Value());
    return {};
}

bool EmbeddedScoreServer::Running() const {
    return server_ != nullptr;
}
std::uint16_t EmbeddedScoreServer::Port() const {
    return server_ ? server_->Port() : 0;
}
std::string EmbeddedScoreServer::BaseUrl() const {
    return server_ ? server_->BaseUrl() : std::string();
}

void EmbeddedScoreServer::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}

}  // namespace qr::server
