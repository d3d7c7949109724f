/*
 * Starts a libmicrohttpd daemon and carries each request through its callbacks. OnRequest runs
 * several times per request: first with the headers, then for each body piece, then with no data
 * left, when the request goes to the handler. The answer comes back through a sink, either before
 * OnRequest looks for it or later from another thread; in the second case the connection is
 * suspended and OnRequest runs once more to send it. An Exchange holds the state between calls,
 * shared by the library's state pointer and the sink, until OnCompleted drops the library's share.
 */
#include "server/scores/http_listener.h"

#include <algorithm>
#include <cstdint>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "engine/io/log.h"

namespace qr::server {

namespace {

// The state of one request across the library's calls: headers, then body pieces, then the reply.
struct Exchange {
    // Kept for the sink, which needs it to resume the connection.
    MHD_Connection* connection = nullptr;
    HttpRequest request;
    bool tooLarge = false;
    // The library calls OnRequest again after a resume; this keeps the handler from getting the
    // request twice.
    bool dispatched = false;
    std::mutex mutex;  // guards the two fields below: the reply may come from another thread
    bool suspended = false;
    std::optional<HttpReply> reply;
};

using ExchangePtr = std::shared_ptr<Exchange>;

MHD_Result CollectQuery(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* query = static_cast<std::vector<std::pair<std::string, std::string>>*>(cls);
    // Arguments past the sixteenth are dropped without failing the request, and MHD_YES keeps the
    // iteration going.
    if (query->size() < 16) query->emplace_back(key ? key : "", value ? value : "");
    return MHD_YES;
}

std::string ClientAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) return "unknown";
    const sockaddr* address = info->client_addr;
    const socklen_t length = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    char host[NI_MAXHOST] = {};
    // NI_NUMERICHOST formats the address without a name lookup, which could otherwise block a
    // polling thread.
    if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "unknown";
    return host;
}

MHD_Result Queue(MHD_Connection* connection, const HttpReply& reply) {
    // The library takes its own copy of the body, because the reply may be freed before the bytes
    // are sent.
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    for (const auto& [name, value] : reply.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    // Gives up only this function's reference; the connection holds its own to a queued response
    // until it is done with it.
    MHD_destroy_response(response);
    return queued;
}

void LogLibraryMessage(void*, const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    Log::Debug("http: ", line);
}

}  // namespace

struct HttpListener::Callbacks {
    static MHD_Result OnAccept(void* cls, const sockaddr*, socklen_t) {
        return static_cast<HttpListener*>(cls)->accepting_.load() ? MHD_YES : MHD_NO;
    }
    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char* uploadData, size_t* uploadSize, void** state) {
        auto* listener = static_cast<HttpListener*>(cls);
        if (*state == nullptr) {
            auto exchange = std::make_shared<Exchange>();
            exchange->connection = connection;
            exchange->request.method = method;
            exchange->request.path = url;
            const char* type =
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
            exchange->request.contentType = type ? type : "";
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, CollectQuery,
                                      &exchange->request.query);
            exchange->request.clientAddress = ClientAddress(connection);
            // A declared length past the cap is refused before any of the body arrives.
            if (const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                                 MHD_HTTP_HEADER_CONTENT_LENGTH)) {
                // strtoull gives 0 for text that is no number and its largest value on overflow,
                // so an absurdly long number is refused too. With a limit of 4096, a declared 4096
                // passes and 4097 does not.
                exchange->tooLarge = std::strtoull(length, nullptr, 10) > listener->BodyLimitFor(url);
            }
            // Read now, because the move on the next line leaves `exchange` null.
            const bool refuse = exchange->tooLarge;
            *state = new ExchangePtr(std::move(exchange));
            // Answered before the body is read; the library then closes the connection instead of reading on.
            if (refuse) return Queue(connection, HttpReply::Text(413, "request body too large\n"));
            return MHD_YES;
        }
        // A copy of the shared pointer, so the exchange and its mutex last until this call
        // returns.
        ExchangePtr exchange = *static_cast<ExchangePtr*>(*state);
        if (exchange->tooLarge) {
            *uploadSize = 0;
            return MHD_YES;  // the 413 is queued already
        }
        if (*uploadSize > 0) {
            // The new piece is counted before it is kept: 4000 bytes held plus a piece of 97 makes
            // 4097, over a limit of 4096.
            if (exchange->request.body.size() + *uploadSize >
                listener->BodyLimitFor(exchange->request.path)) {
                // More than it declared, or no length given: refuse now rather than read it all.
                exchange->tooLarge = true;
                exchange->request.body.clear();
                *uploadSize = 0;
                return Queue(connection, HttpReply::Text(413, "request body too large\n"));
            }
            exchange->request.body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        if (!exchange->dispatched) {
            exchange->dispatched = true;
            // Called before the mutex is taken below: a handler that answers at once runs the sink
            // inside this call, and the sink locks the same mutex. The sink's copy of `exchange`
            // keeps it alive until the handler lets go of the sink.
            listener->handler_.Handle(std::move(exchange->request), [exchange](HttpReply reply) {
                std::lock_guard lock(exchange->mutex);
                exchange->reply = std::move(reply);
                // When OnRequest has not suspended the connection, storing the reply is enough,
                // since OnRequest finds it once it holds the lock.
                if (exchange->suspended) {
                    exchange->suspended = false;
                    MHD_resume_connection(exchange->connection);
                }
            });
        }
        // Looking for the reply and suspending happen under one lock. Otherwise a reply arriving
        // in between would see `suspended` still false, resume nothing and leave the connection
        // parked.
        std::lock_guard lock(exchange->mutex);
        if (!exchange->reply) {
            // Still waiting (a post being committed): park the connection until the sink resumes it.
            exchange->suspended = true;
            MHD_suspend_connection(connection);
            return MHD_YES;
        }
        return Queue(connection, *exchange->reply);
    }

    static void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        // Drops the library's share only; the Exchange itself goes once the sink's share is gone
        // too.
        delete static_cast<ExchangePtr*>(*state);
        *state = nullptr;
    }
};

// The larger limit cannot fall below the ordinary one: left at 0 beside 4096, it becomes 4096.
HttpListener::HttpListener(HttpHandler& handler, const HttpListenerSettings& settings)
    : handler_(handler),
      maxBodyBytes_(settings.maxBodyBytes),
      largeBodyPaths_(settings.largeBodyPaths),
      maxLargeBodyBytes_(std::max(settings.maxLargeBodyBytes, settings.maxBodyBytes)) {}

std::size_t HttpListener::BodyLimitFor(std::string_view path) const {
    for (const std::string& large : largeBodyPaths_)
        if (path == large) return maxLargeBodyBytes_;
    return maxBodyBytes_;
}

Result<std::unique_ptr<HttpListener>> HttpListener::Start(const HttpListenerSettings& settings,
                                                          HttpHandler& handler) {
    using R = Result<std::unique_ptr<HttpListener>>;
    auto listener = std::unique_ptr<HttpListener>(new HttpListener(handler, settings));

    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(settings.port);
    if (getaddrinfo(settings.host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
        return R::Failure("cannot listen on '" + settings.host +
                          "': give a numeric address such as 127.0.0.1");
    }
    // Copied out so the lookup result can be freed; the copy must last until MHD_start_daemon has
    // read it through the options.
    sockaddr_storage address{};
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    const bool ipv6 = found->ai_family == AF_INET6;
    freeaddrinfo(found);

    unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (ipv6) flags |= MHD_USE_IPv6;
    // Either text alone counts as asking for https, so a missing half is an error rather than a
    // silent fall back to plain http.
    const bool wantsTls = !settings.tlsCertificatePem.empty() || !settings.tlsKeyPem.empty();
    if (wantsTls) {
        if (settings.tlsCertificatePem.empty() || settings.tlsKeyPem.empty()) {
            return R::Failure("https needs both a certificate and a key");
        }
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
            return R::Failure("this libmicrohttpd was built without TLS");
        }
        flags |= MHD_USE_TLS;
        listener->tls_ = true;
        listener->certificate_ = settings.tlsCertificatePem;
        listener->key_ = settings.tlsKeyPem;
    }

    std::vector<MHD_OptionItem> options{
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(settings.threads == 0 ? 1 : settings.threads),
         nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(settings.idleTimeoutSeconds), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(settings.maxConnections), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(settings.maxConnectionsPerAddress),
         nullptr},
        // Request line and headers must fit here; the game's requests need well under 2 KB.
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, std::intptr_t{32} * 1024, nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Callbacks::OnCompleted), nullptr},
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&LogLibraryMessage), nullptr},
    };
    // These point into the listener's own strings, which stay at the same heap address when the
    // unique_ptr is returned.
    if (listener->tls_) {
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, listener->certificate_.data()});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, listener->key_.data()});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});

    // The port argument of 0 has no effect, since MHD_OPTION_SOCK_ADDR already carries both
    // address and port.
    listener->daemon_ =
        MHD_start_daemon(flags, 0, &Callbacks::OnAccept, listener.get(), &Callbacks::OnRequest,
                         listener.get(), MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (listener->daemon_ == nullptr) {
        return R::Failure(
            "cannot listen on " + settings.host + ":" + port +
            (listener->tls_ ? " (in use, or the certificate or key is unusable)" : " (in use?)"));
    }
    // With port 0 the system picks one while binding, so the real number has to be asked for.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(listener->daemon_, MHD_DAEMON_INFO_BIND_PORT);
    listener->port_ = info ? info->port : settings.port;
    return listener;
}

void HttpListener::StopAccepting() {
    // Not the library's quiesce: with epoll and a thread pool it races the worker that takes the listening
    // socket out of its set itself, and the loser aborts the process ("Failed to remove listen FD from
    // epoll set"). A refused connection is closed at once, and the socket goes with the listener.
    accepting_ = false;
}

HttpListener::~HttpListener() {
    // Null when Start failed. Stopping in the destructor's body ends the callbacks before the
    // members they use are destroyed.
    if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
}

}  // namespace qr::server
