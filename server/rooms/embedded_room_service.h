// The room service inside the game's own process: a loopback port and a thread of its own, nothing to
// configure. The game hosts one when no room service address is set; tests start one per case.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/io/result.h"
#include "server/rooms/enet_room_host.h"

namespace qr::rooms {

class EmbeddedRoomService {
  public:
    explicit EmbeddedRoomService(RoomHostSettings settings = {});
    // Stops the service if it runs.
    ~EmbeddedRoomService();
    EmbeddedRoomService(const EmbeddedRoomService&) = delete;
    EmbeddedRoomService& operator=(const EmbeddedRoomService&) = delete;

    // Binds on the calling thread (so the socket lives in the caller's network namespace), then serves on
    // the service's own thread. Port 0 picks a free port. Fails when already running or the bind fails.
    Status Start(std::string_view host = "127.0.0.1", std::uint16_t port = 0);
    // The bound port; 0 when not running.
    std::uint16_t Port() const { return port_; }
    bool IsRunning() const { return thread_.joinable(); }
    // Tells every player the service is going, then joins the thread. Does nothing when not running.
    void Stop();

    // A copy of the service's counters, at most one turn old.
    RoomServiceStats Stats() const;

  private:
    void Run();

    RoomHostSettings settings_;
    std::unique_ptr<EnetRoomHost> host_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::uint16_t port_ = 0;
    mutable std::mutex statsMutex_;
    RoomServiceStats stats_;
};

}  // namespace qr::rooms
