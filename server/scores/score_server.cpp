/*
 * Assembles the score server from its settings and takes it down again. Start builds from the
 * bottom up: TLS files, daily rotation, store, committer, service and finally the listener, each
 * piece receiving the ones it works on. Any step that fails ends Start with its reason, and no
 * server is returned. Stop goes the other way, and finishes the committer's work while the
 * listener still exists to carry the replies.
 */
#include "server/scores/score_server.h"

#include <fstream>
#include <sstream>

#include "engine/io/log.h"

namespace qr::server {

namespace {

Result<std::string> ReadWholeFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<std::string>::Failure(std::string("cannot read the TLS ") + what + " file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file opens without an error, so it is caught here, where the message can still say
    // which of the two files is at fault.
    if (text.str().empty())
        return Result<std::string>::Failure(std::string("the TLS ") + what + " file is empty");
    return text.str();
}

}  // namespace

std::string BaseUrlFor(const std::string& host, std::uint16_t port, bool tls) {
    std::string shown = host;
    if (shown.empty() || shown == "0.0.0.0") shown = "127.0.0.1";
    if (shown == "::") shown = "::1";
    if (shown.find(':') != std::string::npos) shown = "[" + shown + "]";
    return std::string(tls ? "https://" : "http://") + shown + ":" + std::to_string(port) + "/";
}

Result<std::unique_ptr<ScoreServer>> ScoreServer::Start(ServerSettings settings) {
    using R = Result<std::unique_ptr<ScoreServer>>;
    auto server = std::unique_ptr<ScoreServer>(new ScoreServer());
    if (!settings.tlsCertificateFile.empty() || !settings.tlsKeyFile.empty()) {
        // One file without the other is refused; falling back to plain http would hide the
        // mistake.
        if (settings.tlsCertificateFile.empty() || settings.tlsKeyFile.empty()) {
            return R::Failure("https needs both --tls-cert and --tls-key");
        }
        auto certificate = ReadWholeFile(settings.tlsCertificateFile, "certificate");
        if (!certificate) return R::Failure(certificate.Error());
        auto key = ReadWholeFile(settings.tlsKeyFile, "key");
        if (!key) return R::Failure(key.Error());
        settings.listen.tlsCertificatePem = std::move(certificate.Value());
        settings.listen.tlsKeyPem = std::move(key.Value());
    }
    auto rotation = DailyRotation::ForTimeZone(settings.timeZone);
    if (!rotation) return R::Failure(rotation.Error());
    auto store = OpenScoreStore(settings.database);
    if (!store) return R::Failure(store.Error());
    server->store_ = std::move(store.Value());
    server->committer_ = std::make_unique<PostCommitter>(*server->store_);
    // The body limits come from the service's form limits and replace whatever the caller put in
    // listen, so both layers agree on the size.
    settings.listen.maxBodyBytes = settings.service.limits.form.maxBodyBytes;
    settings.listen.largeBodyPaths = SocialService::LargeBodyPaths();
    settings.listen.maxLargeBodyBytes = settings.service.social.loginForm.maxBodyBytes;
    // Copied only after the listen values are filled in; BaseUrl later reads the host from this
    // copy.
    server->settings_ = settings;
    auto serviceSettings = settings.service;
    // Other processes can write to a PostgreSQL database, so cached lists have to expire there.
    // For other locations the maximum duration means age alone does not retire a list.
    serviceSettings.listCacheMaxAge =
        IsPostgresLocation(settings.database)
            ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(settings.sharedListCacheAge)
            : std::chrono::steady_clock::duration::max();
    // Server-hosted pictures are sent under the listening address unless a public one is given. With a
    // port picked by the system (the embedded server) that address is known once the listener is up.
    server->service_ = std::make_unique<ScoreService>(*server->store_, *server->committer_,
                                                      std::move(rotation.Value()), serviceSettings);
    // Takes a reference to the service, which therefore has to be complete before requests can
    // arrive.
    auto listener = HttpListener::Start(settings.listen, *server->service_);
    if (!listener) return R::Failure(listener.Error());
    server->listener_ = std::move(listener.Value());
    // BaseUrl asks listener_ for the port and for TLS, so this has to follow the assignment above.
    if (serviceSettings.publicBaseUrl.empty()) server->service_->SetPublicBaseUrl(server->BaseUrl());
    return server;
}

ScoreServer::~ScoreServer() {
    Stop();
}

std::uint16_t ScoreServer::Port() const {
    return listener_ ? listener_->Port() : 0;
}

std::string ScoreServer::BaseUrl() const {
    return BaseUrlFor(settings_.listen.host, Port(), listener_ && listener_->UsesTls());
}

void ScoreServer::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop, and covers a
    // Start that failed before the listener was up.
    if (!listener_) return;
    listener_->StopAccepting();
    // Every post already handed over is committed and its connection resumed with the reply...
    committer_->Stop();
    // ...before the listener closes what is left.
    listener_.reset();
    // Users go before what they use: the service was given the committer and the store, and the
    // committer the store.
    service_.reset();
    committer_.reset();
    store_.reset();
}

}  // namespace qr::server
