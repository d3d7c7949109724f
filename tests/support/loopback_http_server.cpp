/*
 * Answers HTTP requests on loopback with one acceptor thread and one worker thread per connection.
 * A worker reads the head up to the blank line, then the declared body, records the request, asks
 * the handler and sends its reply. Waiting on a socket goes through WaitFor, which also watches an
 * eventfd, so a single write from the destructor ends every wait. The mutex guards the recorded
 * requests, which test threads read while workers add to them.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace qr::testing {
namespace {

// Bounds the bytes received for a request, head included, and also the declared body length: 64 <<
// 20 is 67,108,864.
constexpr std::size_t kMaxRequestBytes = 64 << 20;

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            // Keeps the status line well formed for codes not listed: 418 goes out as "HTTP/1.1
            // 418 Status".
            return "Status";
    }
}

// Parses the head (request line and headers, without the blank line). False when malformed.
bool ParseHead(std::string_view head, HttpRequestSeen& out) {
    std::size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    const std::size_t firstSpace = line.find(' ');
    // With no first space, npos + 1 wraps to 0 and this search finds nothing either; the check
    // below catches both cases.
    const std::size_t secondSpace = line.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return false;
    out.method = line.substr(0, firstSpace);
    // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 10 - 3 - 1 = 6
    // characters from 4 on.
    out.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        line =
            head.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        out.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                 std::string(Trim(line.substr(colon + 1))));
    }
    return true;
}

}  // namespace

std::string HttpRequestSeen::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameNoCase(key, name)) return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (listener_ < 0 || wakeFd_ < 0) throw std::runtime_error("loopback server: socket failed");
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 128) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback server: bind failed");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses the listener and the eventfd at once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    const std::uint64_t one = 1;
    // Nobody reads the eventfd, so it stays readable and wakes every waiting thread, not just the
    // first.
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    if (acceptor_.joinable()) acceptor_.join();
    // The acceptor is gone, so no worker is added from here on.
    for (std::thread& worker : workers_)
        worker.join();
    // Closed only after the joins, since the threads poll both descriptors until they end.
    close(listener_);
    close(wakeFd_);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<HttpRequestSeen> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool LoopbackHttpServer::WaitFor(int fd, short events) const {
    pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (stopping_) return false;
        const int ready = poll(fds, 2, -1);
        if (ready < 0) continue;  // EINTR
        // Checked before the socket, so stopping wins even when data is waiting.
        if (fds[1].revents) return false;
        // Errors and hang-ups count as ready too; the recv or send that follows finds out which it
        // was.
        if (fds[0].revents) return true;
    }
}

void LoopbackHttpServer::AcceptLoop() {
    while (WaitFor(listener_, POLLIN)) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, connection] {
            Serve(connection);
            // Serve returns from many places; closing here covers them all.
            close(connection);
        });
    }
}

void LoopbackHttpServer::Serve(int connection) {
    std::string received;
    char buffer[16384];
    auto readMore = [&]() {
        if (!WaitFor(connection, POLLIN)) return false;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(got));
        return received.size() <= kMaxRequestBytes;
    };

    std::size_t headEnd;
    // Searches from the start after each read, because the blank line may be split between two
    // reads.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return;
    }
    HttpRequestSeen request;
    if (!ParseHead(std::string_view(received).substr(0, headEnd), request)) return;
    // A missing header reads as an empty string, which strtoull turns into 0: no body is awaited.
    const std::size_t bodyLength = std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10);
    if (bodyLength > kMaxRequestBytes) return;
    // The 4 is the blank line's "\r\n\r\n". With headEnd 50 and a length of 10, reading goes on
    // until 64 bytes are in.
    while (received.size() - headEnd - 4 < bodyLength) {
        if (!readMore()) return;
    }
    request.body = received.substr(headEnd + 4, bodyLength);

    {
        std::lock_guard lock(mutex_);
        // Recorded before the reply is sent, so a client that has its answer finds the request in
        // Requests().
        requests_.push_back(request);
    }
    // Called without the lock, so a handler may itself call Requests() or RequestCount().
    const CannedReply reply = handler_(request);

    if (reply.neverAnswer) {
        // Hold the line open until the client hangs up or the server stops.
        while (WaitFor(connection, POLLIN) && recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    }

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    for (const auto& [key, value] : reply.headers)
        out += key + ": " + value + "\r\n";
    if (reply.sendContentLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    // A HEAD reply still declares the length of the body it leaves out.
    if (request.method != "HEAD") out += reply.body;

    std::size_t sent = 0;
    while (sent < out.size()) {
        if (!WaitFor(connection, POLLOUT)) return;
        // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE. MSG_DONTWAIT
        // keeps a large reply from blocking inside send, where a stop could not reach it.
        const ssize_t wrote =
            send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (wrote <= 0) return;  // the client went away (a size limit, a cancel)
        sent += static_cast<std::size_t>(wrote);
    }
    shutdown(connection, SHUT_WR);
}

std::uint16_t ClosedLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = probe >= 0 &&
                       bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // Closed before the result is checked, so the failing path releases the socket too.
    if (probe >= 0) close(probe);
    if (!bound) throw std::runtime_error("loopback port probe failed");
    return ntohs(address.sin_port);
}

}  // namespace qr::testing
