// The room service and its clients in one process without sockets, for tests of anything built on
// IRoomClient: the real service and the real client logic, joined by memory queues. Messages go to the
// service as soon as a client sends them; replies wait in the client's inbox for its next Poll().
//
// Time is the hub's own: it starts at the moment the hub is made and moves only by AdvanceTime(), which
// also runs the service's timers, so idle and keep-alive behaviour is tested without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "server/rooms/room_client.h"
#include "server/rooms/room_service.h"

namespace qr::rooms {

class LoopbackRoomHub final : private RoomTransport {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LoopbackRoomHub(RoomServiceSettings settings = {});
    ~LoopbackRoomHub() override;
    LoopbackRoomHub(const LoopbackRoomHub&) = delete;
    LoopbackRoomHub& operator=(const LoopbackRoomHub&) = delete;

    // A client of this hub; it connects to any host and port. Clients must not outlive the hub.
    std::unique_ptr<IRoomClient> MakeClient();

    Clock::time_point Now() const { return now_; }
    void AdvanceTime(Clock::duration step);

    const RoomServiceStats& Stats() const { return service_.Stats(); }

  private:
    class Client;
    friend class Client;

    struct Delivery {
        enum class Kind { up, message, down } kind = Kind::message;
        Channel channel = Channel::reliable;
        std::vector<std::uint8_t> bytes;
        DisconnectReason reason = DisconnectReason::none;
    };

    // From the clients.
    PeerId Attach(Client& client);
    void Detach(PeerId peer);
    void FromClient(PeerId peer, Channel channel, std::span<const std::uint8_t> message);

    // RoomTransport, from the service.
    void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> message) override;
    void Forward(PeerId peer, Channel channel) override;
    void Disconnect(PeerId peer, DisconnectReason reason) override;

    RoomService service_;
    Clock::time_point now_;
    PeerId nextPeer_ = 1;
    std::unordered_map<PeerId, std::deque<Delivery>*> inboxes_;
    std::vector<std::uint8_t> current_;  // the client message being handled, for Forward
};

}  // namespace qr::rooms
