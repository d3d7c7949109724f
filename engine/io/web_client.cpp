#include "engine/io/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/log.h"
#include "engine/io/paths.h"

// The build passes the project version; the fallback keeps the file building on its own.
#ifndef QR_VERSION
#define QR_VERSION "0.1"
#endif

namespace qr {
namespace {

// libcurl wants one global init per process, before any handle exists; it is never undone because
// handles may live until exit.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

WebFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return WebFailure::none;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return WebFailure::badRequest;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return WebFailure::resolve;
        case CURLE_COULDNT_CONNECT:
            return WebFailure::connect;
        case CURLE_OPERATION_TIMEDOUT:
            return WebFailure::timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return WebFailure::tooLarge;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return WebFailure::tls;
        default:
            return WebFailure::network;
    }
}

// The scheme the address starts with, compared without case as URLs are: "http", "https", or "" for an
// address without one of the two (libcurl would guess "http" for "example.com/x").
std::string_view SchemeOf(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (startsWith("https://")) return "https";
    if (startsWith("http://")) return "http";
    return {};
}

}  // namespace

std::string WebClientSettings::DefaultUserAgent() {
    return Paths::DisplayName() + "/" QR_VERSION;
}

// One easy handle and what it gathers; the reply moves into the WebRequest only when it completes.
struct WebClient::Transfer {
    CURL* easy = nullptr;
    std::weak_ptr<WebRequest> request;
    std::string postBody;  // libcurl reads it in place, so it lives as long as the handle
    std::string reply;
    std::size_t maxReplyBytes = 0;
    bool replyTooLarge = false;
    bool secure = false;  // asked for over https, so redirects must stay there
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (bytes > self->maxReplyBytes - self->reply.size()) {
            self->replyTooLarge = true;
            return 0;  // any count other than `bytes` makes libcurl stop with a write error
        }
        self->reply.append(data, bytes);
        return bytes;
    }
};

struct WebClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    void Remove(std::size_t index) {
        curl_multi_remove_handle(multi, transfers[index]->easy);
        std::swap(transfers[index], transfers.back());
        transfers.pop_back();
    }
};

WebClient::WebClient(WebClientSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
    if (CurlReady()) impl_->multi = curl_multi_init();
    if (!impl_->multi) Log::Error("web: libcurl could not start; every request will fail");
}

WebClient::~WebClient() {
    for (auto& transfer : impl_->transfers) {
        if (auto request = transfer->request.lock(); request && !request->IsDone()) request->Cancel();
        curl_multi_remove_handle(impl_->multi, transfer->easy);
    }
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

WebRequestPtr WebClient::Post(std::string url, const WebForm& form) {
    return Start(std::move(url), form.Encode(), true);
}

WebRequestPtr WebClient::Get(std::string url) {
    return Start(std::move(url), {}, false);
}

WebRequestPtr WebClient::Start(std::string url, std::string postBody, bool isPost) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    if (!impl_->multi) {
        request->Finish(WebFailure::network, "web client unavailable", 0, {});
        return request;
    }
    // libcurl reads the address as a C string; an embedded NUL would quietly fetch a different one.
    if (request->Url().find('\0') != std::string::npos) {
        request->Finish(WebFailure::badRequest, "address contains a NUL byte", 0, {});
        return request;
    }
    const std::string_view scheme = SchemeOf(request->Url());
    if (scheme.empty()) {
        request->Finish(WebFailure::badRequest, "the address must start with http:// or https://", 0, {});
        return request;
    }
    const bool secure = scheme == "https";

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        request->Finish(WebFailure::network, "could not create a transfer", 0, {});
        return request;
    }
    transfer->request = request;
    transfer->postBody = std::move(postBody);
    transfer->maxReplyBytes = settings_.maxReplyBytes;

    CURL* easy = transfer->easy;
    CURLcode status = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (status == CURLE_OK) status = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, request->Url().c_str());
    set(CURLOPT_PRIVATE, transfer.get());
    set(CURLOPT_ERRORBUFFER, transfer->errorText);
    set(CURLOPT_WRITEFUNCTION, &Transfer::Write);
    set(CURLOPT_WRITEDATA, transfer.get());
    set(CURLOPT_NOSIGNAL, 1L);
    // Addresses can come from server replies (avatars), so nothing but the web is fetched: no file://.
    // What was asked for over https stays on https: a redirect to plain http fails the request.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    transfer->secure = secure;
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, settings_.maxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxReplyBytes));
    set(CURLOPT_USERAGENT, settings_.userAgent.c_str());
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) set(CURLOPT_CAINFO, settings_.caFile.c_str());
    if (isPost) {
        // The body is a urlencoded form, libcurl's default content type for POSTFIELDS.
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
        set(CURLOPT_POSTFIELDS, transfer->postBody.c_str());
    }
    if (status != CURLE_OK) {
        request->Finish(WebFailure::badRequest, curl_easy_strerror(status), 0, {});
        return request;
    }
    if (CURLMcode added = curl_multi_add_handle(impl_->multi, easy); added != CURLM_OK) {
        request->Finish(WebFailure::network, curl_multi_strerror(added), 0, {});
        return request;
    }
    impl_->transfers.push_back(std::move(transfer));
    return request;
}

void WebClient::Poll() {
    auto& transfers = impl_->transfers;
    for (std::size_t i = transfers.size(); i-- > 0;) {
        auto request = transfers[i]->request.lock();
        if (!request || request->IsDone()) impl_->Remove(i);
    }
    if (transfers.empty()) return;

    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const auto found = std::find_if(transfers.begin(), transfers.end(),
                                        [&](const auto& held) { return held.get() == transfer; });
        if (found == transfers.end()) continue;

        if (auto request = transfer->request.lock()) {
            long httpStatus = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &httpStatus);
            const CURLcode result = message->data.result;
            WebFailure failure = FailureOf(result);
            std::string error;
            if (transfer->replyTooLarge || failure == WebFailure::tooLarge) {
                failure = WebFailure::tooLarge;
                error = "reply larger than " + std::to_string(transfer->maxReplyBytes) + " bytes";
            } else if (transfer->secure && result == CURLE_UNSUPPORTED_PROTOCOL) {
                // Only a redirect can bring another scheme into an https transfer.
                failure = WebFailure::tls;
                error = "refused a redirect from https to an address that is not https";
            } else if (failure != WebFailure::none) {
                error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
            } else if (httpStatus >= 400) {
                failure = WebFailure::httpStatus;
                error = "HTTP " + std::to_string(httpStatus);
            }
            request->Finish(failure, std::move(error), httpStatus, std::move(transfer->reply));
        }
        impl_->Remove(static_cast<std::size_t>(found - transfers.begin()));
    }
}

bool WebClient::PollUntilDone(const WebRequest& request, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        Poll();
        if (request.IsDone()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !impl_->multi) return request.IsDone();
        const auto wait = std::min(left, std::chrono::milliseconds(100));
        curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
}

std::size_t WebClient::InFlight() const {
    return impl_->transfers.size();
}

}  // namespace qr
