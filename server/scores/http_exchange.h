// One HTTP request and its reply as the score service sees them, apart from the HTTP library: the
// listener fills a request, the service answers through a sink that any thread may call, once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qr::server {

struct HttpRequest {
    std::string method;                                      // "POST", "GET", "HEAD" ...
    std::string path;                                        // "/PostScoreQR.php", without the query
    std::vector<std::pair<std::string, std::string>> query;  // decoded "?a=b" arguments
    std::string contentType;
    std::string body;
    std::string clientAddress;  // numeric, "127.0.0.1" or "::1"

    // The first query argument of that name; nothing when absent.
    const std::string* Query(std::string_view name) const {
        for (const auto& [key, value] : query) {
            if (key == name) return &value;
        }
        return nullptr;
    }
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    static HttpReply Text(int status, std::string body) {
        HttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
};

// Takes the reply; may be called from any thread, exactly once per request.
using ReplySink = std::function<void(HttpReply)>;

class HttpHandler {
  public:
    virtual ~HttpHandler() = default;
    // Answers at once (calling `reply` before returning) or later from another thread.
    virtual void Handle(HttpRequest request, ReplySink reply) = 0;
};

}  // namespace qr::server
