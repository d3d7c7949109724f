// The load side of bench_rooms: fake players on a few threads, each thread one ENet host with many
// connections. Every player connects, says hello, joins a random room (or opens one), and once its room
// is full sends a live picture every 0.1 s stamped with the time it left; the receiving player measures how
// long the relay took.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qr::rooms::bench {

struct LoadSettings {
    std::uint16_t servicePort = 0;
    int threads = 4;
    int maxPlayers = 4000;              // connections made at most, spread over the threads
    std::vector<std::uint8_t> picture;  // the JPEG every player sends
    std::vector<int> cpus;              // where the load threads may run (empty: anywhere)
    std::chrono::milliseconds frameInterval{100};
};

// What the players saw over one measuring window.
struct LoadWindow {
    std::uint64_t framesSent = 0;
    std::uint64_t framesReceived = 0;
    std::vector<std::uint32_t> latenciesUs;  // one per received picture
};

class RelayLoad {
  public:
    explicit RelayLoad(LoadSettings settings);
    ~RelayLoad();
    RelayLoad(const RelayLoad&) = delete;
    RelayLoad& operator=(const RelayLoad&) = delete;

    // Brings the number of connected players up to `players` (never down).
    void Grow(int players);
    // Players that are in a room with a partner.
    int PlayersPaired() const;
    // Connections that failed or were dropped.
    int PlayersLost() const;

    // Counts pictures stamped within [from, to) and the time they took.
    void BeginWindow(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to);
    LoadWindow EndWindow();

  private:
    struct Worker;
    LoadSettings settings_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::atomic<bool> stopping_{false};
};

}  // namespace qr::rooms::bench
