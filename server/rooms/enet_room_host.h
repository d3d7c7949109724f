// The room service on an ENet host: one UDP socket, one thread, every peer of every room. It turns ENet's
// events into RoomService calls and sends what the service answers; live pictures are passed on as the very
// packet that came in. ENet itself is kept out of this header.
//
// Each turn of Serve(): wait for traffic (at most the given time), handle every event that arrived, run
// the service's timers when due, then send everything queued in one flush, so a relayed picture leaves in
// the same turn it arrived. While traffic flows, turns are paced by `batchWindow` instead of waking up for
// every datagram.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/io/result.h"
#include "server/rooms/room_service.h"

namespace qr::rooms {

struct RoomHostSettings {
    RoomServiceSettings service;
    // Connections held at once (ENet's own ceiling is 4095).
    std::size_t maxPeers = 4095;
    // Connections from one address; ENet's default, so players behind one NAT are not turned away.
    std::size_t maxPeersPerAddress = 4095;
    // The UDP socket's buffers. Big enough to ride out a short stall at full load; the kernel may cap them.
    int socketBufferBytes = 4 << 20;
    // Under traffic, a turn that handled something is followed by this pause before the next one, so the
    // datagrams of that time are handled and answered in one batch rather than one wake-up each. Waking
    // up costs far more than relaying a picture; the pause adds at most this to a picture's way.
    std::chrono::microseconds batchWindow{500};
};

class EnetRoomHost {
  public:
    // Binds to HOST:PORT (a numeric IPv4 address or a name; port 0 picks a free one).
    static Result<std::unique_ptr<EnetRoomHost>> Bind(std::string_view host, std::uint16_t port,
                                                      const RoomHostSettings& settings = {});
    ~EnetRoomHost();
    EnetRoomHost(const EnetRoomHost&) = delete;
    EnetRoomHost& operator=(const EnetRoomHost&) = delete;

    std::uint16_t Port() const;

    // One turn: waits up to `wait` for traffic, handles it and flushes.
    void Serve(std::chrono::milliseconds wait);
    // Tells every peer the service is going and sends that out.
    void Shutdown();

    const RoomServiceStats& Stats() const;

  private:
    struct Impl;
    explicit EnetRoomHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qr::rooms
