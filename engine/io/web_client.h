// Web requests over libcurl's multi interface. The main loop calls Poll() once a frame; every transfer
// advances and every request changes state only inside Poll(), on the caller's thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/io/web_form.h"
#include "engine/io/web_request.h"

namespace qr {

struct WebClientSettings {
    std::chrono::milliseconds connectTimeout{10'000};
    // Whole transfer, redirects included.
    std::chrono::milliseconds totalTimeout{30'000};
    // A reply past this many bytes fails with WebFailure::tooLarge, so a hostile server cannot fill memory.
    std::size_t maxReplyBytes = std::size_t{16} << 20;
    long maxRedirects = 5;
    // A PEM file of certificates to trust instead of the system store; empty uses the system store.
    // Certificates are always verified.
    std::string caFile;
    std::string userAgent = DefaultUserAgent();

    static std::string DefaultUserAgent();  // "<application>/<version>" (Paths::DisplayName)
};

class WebClient {
  public:
    explicit WebClient(WebClientSettings settings = {});
    // Requests still running read as done with failure `cancelled`.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    const WebClientSettings& Settings() const { return settings_; }
    // Applies to requests started afterwards.
    void SetSettings(WebClientSettings settings) { settings_ = std::move(settings); }

    // Addresses must start with http:// or https:// (anything else fails with badRequest at once), and a
    // request made over https follows redirects only to https (a redirect to plain http fails with tls).

    // A form POST; the reply is read as text. Never null; a request that cannot start is done at once.
    WebRequestPtr Post(std::string url, const WebForm& form);
    // A GET of bytes (pictures). Never null.
    WebRequestPtr Get(std::string url);

    // Advances every transfer without blocking and finishes those that completed. Drops requests that
    // were cancelled or that nobody holds any more. Allocates nothing when idle.
    void Poll();
    // Polls, waiting on the sockets in between, until the request is done or the timeout passes.
    // For tools and tests; the game itself never blocks. Returns request.IsDone().
    bool PollUntilDone(const WebRequest& request, std::chrono::milliseconds timeout);

    // Transfers still held by the client (cancelled ones count until the next Poll).
    std::size_t InFlight() const;

  private:
    struct Transfer;
    struct Impl;

    WebRequestPtr Start(std::string url, std::string postBody, bool isPost);

    WebClientSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qr
