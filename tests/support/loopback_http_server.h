// A tiny HTTP/1.1 server on 127.0.0.1 for tests: each connection gets one canned reply chosen by a handler,
// then is closed. Runs on its own threads; everything it records is read through locked copies.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qr::testing {

struct HttpRequestSeen {
    std::string method;  // "GET", "POST"
    std::string target;  // "/path?query" as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without case; empty when absent.
    std::string Header(std::string_view name) const;
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "text/plain"}};
    // Without a Content-Length the end of the body is the end of the connection.
    bool sendContentLength = true;
    // Reads the request and then says nothing until the client gives up or the server stops.
    bool neverAnswer = false;
};

class LoopbackHttpServer {
  public:
    using Handler = std::function<CannedReply(const HttpRequestSeen&)>;

    // Starts listening at once on a free port. The handler runs on the server's threads.
    explicit LoopbackHttpServer(Handler handler);
    // Stops accepting, drops every open connection and joins the threads.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (path should start with "/").
    std::string Url(std::string_view path = "/") const;

    std::vector<HttpRequestSeen> Requests() const;
    std::size_t RequestCount() const;

  private:
    void AcceptLoop();
    void Serve(int connection);
    bool WaitFor(int fd, short events) const;  // false once the server is stopping

    Handler handler_;
    int listener_ = -1;
    int wakeFd_ = -1;  // eventfd, signalled to stop every wait at once
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<HttpRequestSeen> requests_;
};

// A loopback port nobody listens on (bound, then closed), for connection-refused cases.
std::uint16_t ClosedLoopbackPort();

}  // namespace qr::testing
