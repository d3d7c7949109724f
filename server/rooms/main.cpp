// quillrun-rooms: the race room service on its own.
//
//   quillrun-rooms [--listen HOST:PORT] [--max-rooms N] [--idle-timeout SECONDS] [--stats SECONDS]
//
// Prints "listening on HOST:PORT" once bound (PORT 0 picks a free port), then serves until SIGINT or
// SIGTERM, telling every player it is going before it exits.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "server/rooms/enet_room_host.h"

namespace {

// The handler only sets this flag, since little else is allowed inside a signal handler; main()
// does the actual shutdown.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}

struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7790;
    qr::rooms::RoomHostSettings settings;
    int statsSeconds = 0;
};

// True only when the whole text is a decimal number within min and max: "80x" stops at the x and
// fails, and so does an empty text. For a number too large for long, strtol returns the largest
// long, which the callers' limits reject. value is written even on failure, so use it only after
// true.
bool ParseNumber(std::string_view text, long min, long max, long& value) {
    char* end = nullptr;
    const std::string copy(text);
    value = std::strtol(copy.c_str(), &end, 10);
    return !copy.empty() && *end == '\0' && value >= min && value <= max;
}

// Returns 2 for main() to pass on, which keeps a bad command line apart from a failed bind, which
// exits with 1.
int Usage(const char* problem) {
    std::fprintf(stderr, "quillrun-rooms: %s\n", problem);
    std::fprintf(stderr,
                 "usage: quillrun-rooms [--listen HOST:PORT] [--max-rooms N] [--idle-timeout SECONDS] "
                 "[--stats SECONDS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Comes before the check for a value, as it takes none.
        if (flag == "--help") {
            Usage("the race room service");
            return 0;
        }
        if (i + 1 >= argc) return Usage("every option takes a value");
        const std::string_view value = argv[++i];
        long number = 0;
        if (flag == "--listen") {
            // Split at the last colon: "localhost:0" gives host "localhost" and port 0.
            const auto colon = value.rfind(':');
            if (colon == std::string_view::npos || !ParseNumber(value.substr(colon + 1), 0, 65535, number)) {
                return Usage("--listen wants HOST:PORT");
            }
            options.host = std::string(value.substr(0, colon));
            options.port = static_cast<std::uint16_t>(number);
        } else if (flag == "--max-rooms") {
            if (!ParseNumber(value, 1, 1'000'000, number))
                return Usage("--max-rooms wants a positive number");
            options.settings.service.maxRooms = static_cast<std::size_t>(number);
        } else if (flag == "--idle-timeout") {
            if (!ParseNumber(value, 1, 3600, number)) return Usage("--idle-timeout wants 1 to 3600 seconds");
            options.settings.service.idleTimeout = std::chrono::seconds(number);
        } else if (flag == "--stats") {
            if (!ParseNumber(value, 1, 3600, number)) return Usage("--stats wants 1 to 3600 seconds");
            options.statsSeconds = static_cast<int>(number);
        } else {
            return Usage("unknown option");
        }
    }

    auto bound = qr::rooms::EnetRoomHost::Bind(options.host, options.port, options.settings);
    if (!bound) {
        std::fprintf(stderr, "quillrun-rooms: %s\n", bound.Error().c_str());
        return 1;
    }
    const std::unique_ptr<qr::rooms::EnetRoomHost> host = std::move(bound).Value();
    // Installed before the "listening" line goes out, so a parent process that waits for that line
    // can signal at once and still get the orderly shutdown.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::printf("listening on %s:%u\n", options.host.c_str(), static_cast<unsigned>(host->Port()));
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
    // the line yet.
    std::fflush(stdout);

    auto nextStats = std::chrono::steady_clock::now();
    while (stopRequested == 0) {
        // The short wait lets the loop look at stopRequested again soon even when no traffic
        // comes.
        host->Serve(std::chrono::milliseconds(20));
        if (options.statsSeconds > 0 && std::chrono::steady_clock::now() >= nextStats) {
            const auto& s = host->Stats();
            std::printf("peers %llu rooms %llu frames relayed %llu dropped %llu rpcs %llu\n",
                        static_cast<unsigned long long>(s.peers), static_cast<unsigned long long>(s.rooms),
                        static_cast<unsigned long long>(s.framesRelayed),
                        static_cast<unsigned long long>(s.framesDropped),
                        static_cast<unsigned long long>(s.rpcsRelayed));
            std::fflush(stdout);
            // Stepped from the planned time and not from now, so lateness does not add up: with
            // --stats 10 the lines fall due at 0, 10 and 20 seconds.
            nextStats += std::chrono::seconds(options.statsSeconds);
        }
    }
    host->Shutdown();
    return 0;
}
