// What the game codes against to race online: a connection to the room service, one room of two at a
// time, RPCs by name, objects instantiated over the network with their state streams, and the live
// picture. Nothing here includes ENet; the game gets a client from MakeEnetRoomClient()
// (enet_room_client.h) or, in tests, from a LoopbackRoomHub (loopback_room_hub.h).
//
// Threading: everything happens on the caller's thread. Requests return at once; their outcome arrives as
// a RoomListener callback from a later Poll(), which the game calls once a frame on the main thread.
// A callback may call any request, Disconnect included.
//
// Order: callbacks come in the order the service sent them (the service orders a room's events the same
// for every player). Pictures and object states are delivered last in a Poll, only the newest of each.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/rooms/room_types.h"
#include "server/rooms/room_value.h"

namespace qr::rooms {

enum class RoomClientState {
    disconnected,
    connecting,  // until the service welcomed us
    lobby,       // connected, in no room
    joining,     // a create or join request is on its way
    inRoom,
    leaving,  // LeaveRoom sent; room events are no longer reported
};

struct RoomPlayer {
    ActorId actor = noActor;
    std::string name;  // as the service cleaned it
};

struct RoomInfo {
    std::string name;
    int maxPlayers = 0;
    bool open = false;  // takes joins; the master closes it when the race starts
    ActorId master = noActor;
    std::vector<RoomPlayer> players;  // joining order
};

// One row of the lobby's room list.
struct RoomSummary {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
    bool open = false;
};

struct NetworkObject {
    NetworkId id = 0;
    ActorId owner = noActor;
    std::string prefab;
    RoomValues data;  // what the owner gave Instantiate
};

struct RpcEvent {
    ActorId sender = noActor;
    RpcTarget target = RpcTarget::others;
    std::string_view method;
    std::span<const RoomValue> args;
};

// The game's side of the room events. Every method has an empty default, so a listener implements only
// the events it handles. All are called from IRoomClient::Poll.
class RoomListener {
  public:
    virtual ~RoomListener() = default;

    virtual void OnConnected() {}
    // The connection ended, or never came up (connectFailed). No OnLeftRoom comes with it.
    virtual void OnDisconnected(DisconnectReason) {}

    // CreateRoom, or JoinRandomOrCreate that found no room: OnCreatedRoom, then OnJoinedRoom.
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom(LeaveReason) {}
    virtual void OnCreateRoomFailed(Refusal) {}
    virtual void OnJoinRoomFailed(Refusal) {}
    virtual void OnRandomJoinFailed(Refusal) {}

    virtual void OnPlayerJoined(const RoomPlayer&) {}
    virtual void OnPlayerLeft(const RoomPlayer&) {}
    // After OnPlayerLeft when the master left: the new master (maybe this player).
    virtual void OnMasterChanged(const RoomPlayer&) {}
    virtual void OnRoomListUpdated(std::span<const RoomSummary>) {}

    virtual void OnRpc(const RpcEvent&) {}
    // A request the service turned down that has no callback of its own (close, kick, RPC, objects).
    virtual void OnRequestRefused(RequestKind, Refusal, std::string_view /*detail*/) {}

    // Another player's object came (also those that existed when this player joined) or went.
    virtual void OnInstantiated(const NetworkObject&) {}
    virtual void OnDestroyed(NetworkId) {}
    virtual void OnObjectState(NetworkId, std::span<const RoomValue> /*items*/) {}
    // The newest live picture from another player (the bytes are valid during the call).
    virtual void OnFrame(ActorId /*sender*/, std::span<const std::uint8_t> /*picture*/) {}
};

class IRoomClient {
  public:
    virtual ~IRoomClient() = default;

    // Where callbacks go; null drops them. Not owned; must outlive its use.
    virtual void SetListener(RoomListener* listener) = 0;

    // Starts connecting. Ignored unless disconnected. Ends in OnConnected or OnDisconnected(connectFailed).
    virtual void Connect(std::string_view host, std::uint16_t port, std::string_view playerName,
                         std::string_view gameVersion = "v1.0") = 0;
    // Leaves at once; OnDisconnected(clientLeft) follows from the next Poll.
    virtual void Disconnect() = 0;

    // Room requests; each is sent only in a state where it makes sense and returns whether it was sent.
    virtual bool JoinRandom(int maxPlayers = 2) = 0;          // OnJoinedRoom or OnRandomJoinFailed
    virtual bool JoinRandomOrCreate(int maxPlayers = 2) = 0;  // OnJoinedRoom, after OnCreatedRoom if made
    virtual bool CreateRoom(std::string_view name,
                            int maxPlayers = 2) = 0;  // empty name: the service names it
    virtual bool JoinRoom(std::string_view name) = 0;
    virtual bool LeaveRoom() = 0;  // also while a join is on its way: the room is left as soon as it exists
    virtual bool CloseRoom() = 0;  // master only: no more joins
    virtual bool KickPlayer(ActorId actor) = 0;  // master only
    virtual bool RequestRoomList() = 0;          // OnRoomListUpdated

    // A call by name to a group of the room, on the reliable channel. False when not in a room, the name
    // is not an identifier or the arguments are too big.
    virtual bool Rpc(std::string_view method, RpcTarget target, RoomValues args = {}) = 0;
    // The live picture: sent on the next Poll; a picture not sent yet is replaced by a newer one. False
    // when not in a room or bigger than the service takes.
    virtual bool SendFrame(std::span<const std::uint8_t> picture) = 0;
    // Creates an object over the network; the others get OnInstantiated. Returns its id, 0 when not in a
    // room.
    virtual NetworkId Instantiate(std::string_view prefab, RoomValues data = {}) = 0;
    virtual bool Destroy(NetworkId id) = 0;  // own objects only
    // One update of an own object's stream, sent on the next Poll; only the newest waiting one is sent.
    virtual bool SendObjectState(NetworkId id, RoomValues items) = 0;

    // Receives, fires callbacks, sends what waits. Call once a frame.
    virtual void Poll() = 0;

    virtual RoomClientState State() const = 0;
    bool IsConnected() const {
        return State() != RoomClientState::disconnected && State() != RoomClientState::connecting;
    }
    bool InLobby() const { return State() == RoomClientState::lobby; }
    bool InRoom() const { return State() == RoomClientState::inRoom; }
    virtual bool IsMaster() const = 0;
    virtual ActorId LocalActor() const = 0;
    // This player's name as the service keeps it (known once connected).
    virtual const std::string& PlayerName() const = 0;
    // The current room; empty outside one.
    virtual const RoomInfo& Room() const = 0;
    // The room's player names in joining order (the creator first).
    virtual std::vector<std::string> PlayerNames() const = 0;
    // Every object of the room this client knows, its own included.
    virtual std::span<const NetworkObject> Objects() const = 0;
    // The last room list received.
    virtual std::span<const RoomSummary> RoomList() const = 0;
    // Round-trip time to the service in milliseconds (0 when not connected).
    virtual int PingMs() const = 0;
};

}  // namespace qr::rooms
