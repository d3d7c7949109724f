// One web request as the game sees it: done or not, an error or a reply. Filled in by WebClient::Poll on
// the caller's thread, so reading it needs no locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace qr {

// Why a request failed; `none` while running and after a success.
enum class WebFailure {
    none,
    cancelled,   // the game cancelled it, or the client went away first
    badRequest,  // unusable address or scheme (only http:// and https:// addresses are fetched)
    resolve,     // the host name did not resolve
    connect,     // connection refused or unreachable
    timeout,     // the connect or the total time limit ran out
    tls,         // TLS handshake or certificate check failed, or an https request redirected off https
    tooLarge,    // the reply passed the size limit
    httpStatus,  // the server answered with a status of 400 or more
    network,     // any other transfer failure
};

class WebRequest {
  public:
    bool IsDone() const { return done_; }
    // Empty while running and on success; a short readable reason otherwise.
    const std::string& Error() const { return error_; }
    WebFailure Failure() const { return failure_; }
    // The last HTTP status received (after redirects); 0 when no reply came.
    long Status() const { return status_; }
    // The reply body; empty until done and whenever Error() is set (an HTTP error page is not a reply).
    const std::string& Text() const { return body_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    const std::string& Url() const { return url_; }

    // Abandons the request: it reads as done with failure `cancelled` at once; the client drops the
    // transfer on its next Poll. Does nothing once the request is done.
    void Cancel();

    explicit WebRequest(std::string url) : url_(std::move(url)) {}

  private:
    friend class WebClient;
    void Finish(WebFailure failure, std::string error, long status, std::string body);

    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    WebFailure failure_ = WebFailure::none;
    bool done_ = false;
};

// Requests are shared between the game and the client. The client only keeps a weak reference, so a
// request the game lets go of is abandoned on the next Poll.
using WebRequestPtr = std::shared_ptr<WebRequest>;

const char* WebFailureName(WebFailure failure);

}  // namespace qr
