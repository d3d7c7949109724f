/*
 * Brings a request to its final state: Cancel goes through Finish, which records the outcome and
 * marks the request done, and WebFailureName turns the failure into text.
 */
#include "engine/io/web_request.h"

#include <utility>

namespace qr {

void WebRequest::Cancel() {
    // Finish overwrites without looking at done_, so this check is what keeps a completed reply
    // from being lost.
    if (done_) return;
    Finish(WebFailure::cancelled, "cancelled", 0, {});
}

void WebRequest::Finish(WebFailure failure, std::string error, long status, std::string body) {
    failure_ = failure;
    error_ = std::move(error);
    // Kept on failure too: after a 404, Status() gives 404 while Text() is empty.
    status_ = status;
    // A failed request reads as an empty reply, whatever bytes arrived before it failed.
    body_ = failure == WebFailure::none ? std::move(body) : std::string();
    done_ = true;
}

const char* WebFailureName(WebFailure failure) {
    switch (failure) {
        case WebFailure::none:
            return "none";
        case WebFailure::cancelled:
            return "cancelled";
        case WebFailure::badRequest:
            return "badRequest";
        case WebFailure::resolve:
            return "resolve";
        case WebFailure::connect:
            return "connect";
        case WebFailure::timeout:
            return "timeout";
        case WebFailure::tls:
            return "tls";
        case WebFailure::tooLarge:
            return "tooLarge";
        case WebFailure::httpStatus:
            return "httpStatus";
        case WebFailure::network:
            return "network";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace qr
