// The race room service without its sockets: players, rooms, matchmaking, relaying and the rules the game
// relies on. A transport (ENet in enet_room_host.h, memory queues in loopback_room_hub.h) hands it each
// connection, message and disconnection, and sends what it answers; the service never blocks and never
// trusts a peer.
//
// What it enforces:
// - a room holds at most `maxPlayersPerRoom` (two); a closed room takes no join; rooms and names are unique;
// - the master is the room's creator and passes to the player who joined next when the master leaves;
//   only the master may close the room, kick, or send the RPCs in `masterOnlyRpcs`;
// - objects are created, changed and destroyed by their owner only, and go when the owner leaves;
// - sizes: reliable messages up to limits::reliableMessageBytes, pictures and object updates up to
//   `maxFrameBytes` (bigger ones are dropped; the peer stays), names cleaned (room_names.h);
// - a peer that sends something malformed, out of place or faster than the rate limit is dropped with a
//   reason, and so is one that says nothing for `idleTimeout` (clients ping well within it).
//
// Order: a peer's reliable messages are handled in the order they arrive and everything they cause is
// sent before the next one is read, so the players of a room see its events in one order.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/rooms/room_types.h"
#include "server/rooms/room_wire.h"
#include "server/rooms/token_bucket.h"

namespace qr::rooms {

// The transport's name for one connection; never reused while the service runs.
using PeerId = std::uint32_t;

struct RoomServiceSettings {
    // Seats per room: requests for more are cut to this, 0 asks for it.
    int maxPlayersPerRoom = 2;
    // Rooms held at once; a create beyond it is refused (serviceFull).
    std::size_t maxRooms = 4096;
    // Objects one room may hold (the race needs two live-picture objects).
    std::size_t maxObjectsPerRoom = 64;
    // Bigger live pictures and object-state updates are dropped.
    std::size_t maxFrameBytes = limits::frameBytes;
    // A connected peer that sends nothing (not even a ping) for this long is dropped.
    std::chrono::milliseconds idleTimeout{30'000};
    // A peer must say hello this soon after connecting.
    std::chrono::milliseconds helloTimeout{5'000};
    // Rate limit per peer, counted over every message it sends: a burst and a sustained rate. The game
    // sends ten pictures and a few RPCs a second; these leave room for ten times that.
    double messagesPerSecond = 120;
    double messageBurst = 240;
    double bytesPerSecond = 512 * 1024;
    double byteBurst = 1024 * 1024;
    // RPC methods the service accepts from the room's master only.
    std::unordered_set<std::string> masterOnlyRpcs = {"SendKickPlayer", "SendSyncServer", "SendStartGame"};
    // Rooms in one room-list reply (at most limits::roomListEntries).
    std::size_t roomListEntries = 50;
};

// Counters since the service started, for tests, logs and the benchmark.
struct RoomServiceStats {
    std::uint64_t peers = 0;          // connected now
    std::uint64_t rooms = 0;          // open or closed, now
    std::uint64_t framesRelayed = 0;  // pictures passed on (once per receiver)
    std::uint64_t framesDropped = 0;  // pictures too big, or sent outside a room
    std::uint64_t objectStatesRelayed = 0;
    std::uint64_t objectStatesDropped = 0;  // too big, unknown object, not the owner
    std::uint64_t rpcsRelayed = 0;
    std::uint64_t requestsRefused = 0;
    std::uint64_t droppedMalformed = 0;  // peers dropped for a malformed or misplaced message
    std::uint64_t droppedFlooding = 0;
    std::uint64_t droppedIdle = 0;
};

// What the service needs from the network.
class RoomTransport {
  public:
    virtual ~RoomTransport() = default;
    // Queues a message to a peer; reliable on Channel::reliable, unreliable sequenced otherwise.
    virtual void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> message) = 0;
    // Passes the message being handled right now (as the service may have patched it) to another peer,
    // without copying where the transport can.
    virtual void Forward(PeerId peer, Channel channel) = 0;
    // Ends a connection and tells the peer why. The service forgets the peer itself; the transport does not
    // report this peer's disconnection afterwards.
    virtual void Disconnect(PeerId peer, DisconnectReason reason) = 0;
};

class RoomService {
  public:
    using Clock = std::chrono::steady_clock;

    RoomService(RoomTransport& transport, RoomServiceSettings settings);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    const RoomServiceSettings& Settings() const { return settings_; }

    void OnConnect(PeerId peer, Clock::time_point now);
    // One message from a peer. `bytes` may be patched in place before it is forwarded (a Frame's sender).
    void OnMessage(PeerId peer, Channel channel, std::span<std::uint8_t> bytes, Clock::time_point now);
    // The connection is gone (the peer left or its link timed out).
    void OnDisconnect(PeerId peer);
    // Drops peers past their hello or idle time. Call a few times a second.
    void Tick(Clock::time_point now);
    // Drops every peer with `reason` (the service is stopping).
    void DisconnectAll(DisconnectReason reason);

    const RoomServiceStats& Stats() const { return stats_; }

  private:
    struct Peer;
    struct Room;
    using RoomId = std::uint32_t;

    // Handlers of the client messages; each returns false when the peer must be dropped as malformed.
    bool Handle(Peer& peer, wire::Hello& message);
    bool Handle(Peer& peer, const wire::CreateRoom& message);
    bool Handle(Peer& peer, const wire::JoinRoom& message);
    bool Handle(Peer& peer, const wire::JoinRandom& message);
    bool Handle(Peer& peer, const wire::LeaveRoom& message);
    bool Handle(Peer& peer, const wire::CloseRoom& message);
    bool Handle(Peer& peer, const wire::KickPlayer& message);
    bool Handle(Peer& peer, const wire::ListRooms& message);
    bool Handle(Peer& peer, wire::Rpc& message);
    bool Handle(Peer& peer, wire::Instantiate& message);
    bool Handle(Peer& peer, const wire::Destroy& message);
    bool Handle(Peer& peer, const wire::Ping& message);
    void HandleFrame(Peer& peer, std::span<std::uint8_t> bytes);
    void HandleObjectState(Peer& peer, const wire::ObjectState& message, std::size_t size);

    Room* RoomOf(const Peer& peer);
    Room& CreateRoom(const Peer& creator, std::string name, int maxPlayers);
    void Join(Peer& peer, Room& room, bool created);
    // Takes the peer out of its room; `tell` sends it RoomLeft with the reason.
    void Leave(Peer& peer, bool tell, LeaveReason reason);
    void RemoveRoom(Room& room);
    void UpdateJoinable(Room& room);
    // Answers a request with a refusal; true, so a handler can `return Refuse(...)` (the peer stays).
    bool Refuse(Peer& peer, RequestKind request, Refusal reason, std::string detail = {});
    void Drop(Peer& peer, DisconnectReason reason);
    void Forget(PeerId id);
    std::string AssignRoomName();
    int SeatsFor(int requested) const;

    void SendTo(const Peer& peer, const wire::ServiceMessage& message);
    void SendToRoom(const Room& room, const wire::ServiceMessage& message, ActorId except = noActor);

    RoomTransport& transport_;
    RoomServiceSettings settings_;
    RoomServiceStats stats_;
    std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;
    std::unordered_map<RoomId, std::unique_ptr<Room>> rooms_;
    std::unordered_map<std::string, RoomId> roomsByName_;
    // Rooms a random join may enter (open, a free seat), oldest first, so the longest wait is served first.
    std::map<std::uint64_t, RoomId> joinable_;
    RoomId nextRoomId_ = 1;
    std::uint64_t nextRoomSerial_ = 1;
    std::uint32_t nextSession_ = 1;
    std::vector<std::uint8_t> scratch_;  // encoding buffer, reused
};

}  // namespace qr::rooms
