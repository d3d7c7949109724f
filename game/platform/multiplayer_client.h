// IMultiplayerClient: the room-based real-time multiplayer service as the online race reaches it: connect,
// find or create a room of two, a master client per room, remote calls by name to a group of the room,
// objects instantiated over the network, the live picture, and the room list of the lobby. The game codes
// only against this; the program decides which service it speaks to (SetMultiplayerClientFactory), so the
// game never knows the transport and tests can put two games on one in-memory service.
//
// Threading: everything happens on the main thread. Requests return at once (true when sent); their outcome
// arrives as an IMultiplayerListener callback from a later Poll(), which the race calls once a frame.
// A callback may make any request. Nothing a peer sends is trusted: the listener gets the sender of every
// call and checks it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qr {

// A player's number inside one room (1, 2, ... in joining order); 0 is nobody.
using PlayerNumber = int;
// An object instantiated over the network; 0 is none.
using NetworkObjectId = std::uint32_t;

enum class MultiplayerTarget { others, master, all };

// One argument of a remote call: a text or a byte string (a picture).
using MultiplayerArg = std::variant<std::string, std::vector<std::uint8_t>>;

enum class MultiplayerState {
    disconnected,
    connecting,
    lobby,    // connected, in no room
    joining,  // a create or join request is on its way
    inRoom,
    leaving,  // a leave is on its way; room events are no longer reported
};

// Why the service said no.
enum class MultiplayerRefusal {
    none,
    noRoomFound,   // join random: no open room with a free seat
    roomFull,      // join by name: every seat taken
    roomClosed,    // join by name: the race in that room has started
    roomNotFound,  // join by name: no such room
    nameTaken,     // create: a room of that name exists
    other,
};

// Why a connection ended.
enum class MultiplayerDisconnect { clientLeft, connectFailed, lost };

struct MultiplayerPlayer {
    PlayerNumber number = 0;
    std::string name;  // as the service cleaned it
};

struct MultiplayerObject {
    NetworkObjectId id = 0;
    PlayerNumber owner = 0;
    std::string prefab;
};

struct MultiplayerRoomRow {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
    bool open = false;
};

struct MultiplayerRpc {
    PlayerNumber sender = 0;
    std::string_view method;
    std::span<const MultiplayerArg> args;
    // The argument at `index` as a text or bytes; null when absent or of the other kind.
    const std::string* TextAt(std::size_t index) const;
    const std::vector<std::uint8_t>* BytesAt(std::size_t index) const;
};

class IMultiplayerListener {
  public:
    virtual ~IMultiplayerListener() = default;
    virtual void OnConnected() {}
    // No OnLeftRoom comes with it.
    virtual void OnDisconnected(MultiplayerDisconnect) {}
    // A create (or a random join that found no room): OnCreatedRoom, then OnJoinedRoom.
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom(bool /*kicked*/) {}
    virtual void OnCreateRoomFailed(MultiplayerRefusal) {}
    virtual void OnJoinRoomFailed(MultiplayerRefusal) {}
    virtual void OnRandomJoinFailed(MultiplayerRefusal) {}
    virtual void OnPlayerJoined(const MultiplayerPlayer&) {}
    virtual void OnPlayerLeft(const MultiplayerPlayer&) {}
    virtual void OnMasterChanged(const MultiplayerPlayer&) {}
    virtual void OnRoomListUpdated() {}
    virtual void OnRpc(const MultiplayerRpc&) {}
    virtual void OnInstantiated(const MultiplayerObject&) {}
    virtual void OnDestroyed(NetworkObjectId) {}
    // The newest live picture of another player (the bytes are valid during the call).
    virtual void OnFrame(PlayerNumber /*sender*/, std::span<const std::uint8_t> /*picture*/) {}
};

class IMultiplayerClient {
  public:
    virtual ~IMultiplayerClient() = default;

    // Where callbacks go; null drops them. Not owned.
    virtual void SetListener(IMultiplayerListener* listener) = 0;

    // Starts connecting to the service the client was made for. Ignored unless disconnected.
    virtual void Connect(std::string_view playerName, std::string_view gameVersion) = 0;
    virtual void Disconnect() = 0;

    virtual bool JoinRandomOrCreate(int maxPlayers) = 0;
    virtual bool JoinRandom(int maxPlayers) = 0;
    virtual bool CreateRoom(std::string_view name, int maxPlayers) = 0;  // empty: the service names it
    virtual bool JoinRoom(std::string_view name) = 0;
    virtual bool LeaveRoom() = 0;  // also while a join is on its way
    virtual bool CloseRoom() = 0;  // master only: no more joins
    virtual bool RequestRoomList() = 0;

    virtual bool Rpc(std::string_view method, MultiplayerTarget target, std::vector<MultiplayerArg> args) = 0;
    // Sent on the next Poll; a picture not sent yet is replaced by a newer one.
    virtual bool SendFrame(std::span<const std::uint8_t> picture) = 0;
    // 0 when not in a room.
    virtual NetworkObjectId Instantiate(std::string_view prefab) = 0;
    virtual bool Destroy(NetworkObjectId id) = 0;

    virtual void Poll() = 0;

    virtual MultiplayerState State() const = 0;
    bool IsConnected() const {
        return State() != MultiplayerState::disconnected && State() != MultiplayerState::connecting;
    }
    bool InLobby() const { return State() == MultiplayerState::lobby; }
    bool InRoom() const { return State() == MultiplayerState::inRoom; }
    virtual bool IsMaster() const = 0;
    virtual PlayerNumber LocalPlayer() const = 0;
    // Outside a room: 0, "", 0, none.
    virtual PlayerNumber MasterPlayer() const = 0;
    virtual std::string RoomName() const = 0;
    virtual int RoomMaxPlayers() const = 0;
    virtual std::vector<MultiplayerPlayer> Players() const = 0;  // joining order
    virtual std::vector<MultiplayerObject> Objects() const = 0;  // the room's, this player's own included
    virtual std::vector<MultiplayerRoomRow> RoomList() const = 0;
    // Round trip to the service in milliseconds; 0 when not connected.
    virtual int PingMs() const = 0;

    int PlayerCount() const { return static_cast<int>(Players().size()); }
    // The name the service gave `number` in this room; empty when no such player is in it.
    std::string NameOf(PlayerNumber number) const;
};

// Makes the client the game races with. The program sets it once at start-up; without one the game gets a
// client that is always offline (every connect fails at the next poll), so the race says so and nothing
// else changes.
using MultiplayerClientFactory = std::function<std::unique_ptr<IMultiplayerClient>()>;
void SetMultiplayerClientFactory(MultiplayerClientFactory factory);
std::unique_ptr<IMultiplayerClient> MakeMultiplayerClient();
// The always-offline client.
std::unique_ptr<IMultiplayerClient> MakeOfflineMultiplayerClient();

}  // namespace qr
