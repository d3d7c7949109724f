// The small value types that the room service, its wire format and its clients share: player and object
// ids, RPC targets, the ENet channels, the limits every message is held to, and the reasons a request is
// refused or a connection ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qr::rooms {

// A player's number inside one room: 1, 2, ... in joining order, never reused within the room.
// 0 is nobody (used where the service itself speaks).
using ActorId = std::uint16_t;
constexpr ActorId noActor = 0;

// An object instantiated over the network. The owner's actor number sits in the high 16 bits and the
// owner's own counter in the low 16, so a client names its objects without a round trip and the service
// can tell at a glance whether a peer is touching an object it owns.
using NetworkId = std::uint32_t;
constexpr ActorId OwnerOf(NetworkId id) {
    return static_cast<ActorId>(id >> 16);
}
constexpr NetworkId MakeNetworkId(ActorId owner, std::uint16_t serial) {
    return (NetworkId{owner} << 16) | serial;
}

// Who receives a room RPC. `all` includes the sender; the service echoes it back so every player sees
// the calls of a room in the same order.
enum class RpcTarget : std::uint8_t { others = 0, master = 1, all = 2 };

// The ENet channels of a connection. Everything that must arrive arrives on `reliable`, in order. The two
// live streams are unreliable and sequenced: a lost frame is not resent and a frame older than one already
// delivered is dropped, so the receiver only ever sees the newest picture.
enum class Channel : std::uint8_t { reliable = 0, frames = 1, objectState = 2 };
constexpr std::size_t channelCount = 3;

// Sizes every peer is held to. The service checks them on the way in; the codec refuses anything larger
// before allocating.
namespace limits {
// Player and room names after cleaning (bytes of UTF-8, cut on a character boundary).
constexpr std::size_t nameBytes = 24;
// A name on the wire before cleaning; longer is malformed.
constexpr std::size_t rawNameBytes = 64;
// RPC method names and prefab names: letters, digits and '_'.
constexpr std::size_t identifierBytes = 32;
// Arguments of one RPC, items of one object-state update, data of one instantiation.
constexpr std::size_t values = 32;
// One string argument.
constexpr std::size_t stringBytes = 4096;
// One message on the reliable channel (an RPC carrying an avatar picture fits easily).
constexpr std::size_t reliableMessageBytes = std::size_t{32} * 1024;
// One live picture or one object-state update; bigger ones are dropped, the peer stays.
constexpr std::size_t frameBytes = std::size_t{16} * 1024;
// Anything ENet would reassemble for us; a peer announcing more is cut off by ENet itself.
constexpr std::size_t packetBytes = std::size_t{64} * 1024;
// Rooms in one room-list reply.
constexpr std::size_t roomListEntries = 64;
// Players one room can ever hold on the wire (the service's own cap is lower: two).
constexpr std::size_t roomPlayers = 16;
}  // namespace limits

// Why the service said no to a request. Sent back in a `Refused` message.
enum class Refusal : std::uint8_t {
    none = 0,
    noRoomFound,    // join random: no open room with a free seat
    roomFull,       // join by name: every seat taken
    roomClosed,     // join by name: the master closed it (the race started)
    roomNotFound,   // join by name: no such room (or one of another game version)
    nameTaken,      // create: a room of that name exists
    notMaster,      // close, kick or a master-only RPC from a player who is not the master
    notInRoom,      // a room request outside a room
    alreadyInRoom,  // create or join while in a room
    notOwner,       // destroy an object of another player
    badRequest,     // an argument out of range (unknown player, duplicate object id, bad name)
    serviceFull,    // the service holds as many rooms or objects as it allows
};
constexpr std::uint8_t refusalCount = 12;

// Which request a `Refused` message answers.
enum class RequestKind : std::uint8_t {
    createRoom = 0,
    joinRoom,
    joinRandom,
    leaveRoom,
    closeRoom,
    kickPlayer,
    rpc,
    instantiate,
    destroy,
};
constexpr std::uint8_t requestKindCount = 9;

// Why a player left a room.
enum class LeaveReason : std::uint8_t { requested = 0, kicked = 1 };

// Why a connection ended. The service sends it as ENet's disconnect data, so the client can say why.
enum class DisconnectReason : std::uint32_t {
    none = 0,
    clientLeft,       // this client called Disconnect
    serviceShutdown,  // the service stopped
    timedOut,         // the link went silent (no acknowledgements)
    idle,             // connected but sent nothing for too long
    protocolError,    // sent something malformed or out of place
    flooding,         // sent faster than the rate limit
    versionMismatch,  // speaks another protocol version
    connectFailed,    // never got through
};

// The protocol spoken on the wire. Every message starts with this byte, and ENet's connect data carries
// it too, so a peer of another version is turned away before it sends anything.
constexpr std::uint8_t protocolVersion = 1;
constexpr std::uint32_t ConnectToken(std::uint8_t version) {
    return 0x51520000u | version;
}  // "QR" + v

}  // namespace qr::rooms
