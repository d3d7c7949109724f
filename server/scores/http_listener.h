// The HTTP(S) front of the score server, on GNU libmicrohttpd: a pool of threads, each polling its share of
// the connections with epoll; keep-alive; TLS when given a certificate and key. The library parses HTTP;
// this file only bounds what a client may send and hands complete requests to an HttpHandler.
//
// Limits: bodies past `maxBodyBytes` (`maxLargeBodyBytes` on the few paths that carry pictures) are
// answered 413 without being kept; a connection that sends nothing
// for `idleTimeoutSeconds` is closed (a slow client cannot hold a thread, since none is held per
// connection); connections are capped in total and per client address. A reply the handler gives later
// (a post waiting for its commit) suspends the connection and resumes it when the reply comes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.h"
#include "server/scores/http_exchange.h"

struct MHD_Daemon;

namespace qr::server {

struct HttpListenerSettings {
    std::string host = "127.0.0.1";  // a numeric address: "0.0.0.0", "::", "127.0.0.1", "::1"
    std::uint16_t port = 0;          // 0 picks a free port
    unsigned threads = 4;
    unsigned idleTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 4096;
    // Paths whose bodies may be larger (a form carrying a picture), and how large.
    std::vector<std::string> largeBodyPaths;
    std::size_t maxLargeBodyBytes = 0;
    unsigned maxConnections = 4096;
    unsigned maxConnectionsPerAddress = 256;
    // PEM text of the certificate chain and its private key; both set turns on https.
    std::string tlsCertificatePem;
    std::string tlsKeyPem;
};

class HttpListener {
  public:
    // Listening when this returns Ok. `handler` must outlive the listener.
    static Result<std::unique_ptr<HttpListener>> Start(const HttpListenerSettings& settings,
                                                       HttpHandler& handler);
    // Closes every connection and joins the threads. Replies still owed must have been given first.
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    std::uint16_t Port() const { return port_; }
    bool UsesTls() const { return tls_; }
    // Stops accepting new connections (each one is closed as it comes); the open ones are still served
    // until the listener goes away.
    void StopAccepting();

    // Used by the library's callbacks.
    struct Callbacks;

  private:
    HttpListener(HttpHandler& handler, const HttpListenerSettings& settings);

    std::size_t BodyLimitFor(std::string_view path) const;

    HttpHandler& handler_;
    std::size_t maxBodyBytes_;
    std::vector<std::string> largeBodyPaths_;
    std::size_t maxLargeBodyBytes_;
    bool tls_ = false;
    std::string certificate_;  // the library keeps pointers into these for its lifetime
    std::string key_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::atomic<bool> accepting_{true};
};

}  // namespace qr::server
