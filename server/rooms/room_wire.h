// The room protocol's messages and their codec. One ENet packet holds one message:
//
//   u8 protocolVersion, u8 message type, then the fields of that type, little-endian.
//
// Texts are a u8 (names) or u16 (values) byte count and the bytes; byte strings a u32 count and the bytes;
// value lists a u8 count and tagged values (room_value.h). Frames carry their picture as the rest of the
// packet. Decoding checks every length against what is left and against the limits of room_types.h before
// it copies anything, and refuses trailing bytes; it never throws.
//
// Who sends what: the client messages go to the service, the service messages back. `ObjectState` and
// `Frame` go both ways with one layout, so the service can relay the very packet it received: it only writes
// the sender into a Frame's header before passing it on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "server/rooms/room_types.h"
#include "server/rooms/room_value.h"

namespace qr::rooms::wire {

enum class MessageType : std::uint8_t {
    // client to service
    hello = 1,
    ping = 2,
    createRoom = 3,
    joinRoom = 4,
    joinRandom = 5,
    leaveRoom = 6,
    closeRoom = 7,
    kickPlayer = 8,
    listRooms = 9,
    rpc = 10,
    instantiate = 11,
    destroy = 12,
    // both ways
    objectState = 13,
    frame = 14,
    // service to client
    welcome = 64,
    refused = 65,
    roomJoined = 66,
    roomLeft = 67,
    playerJoined = 68,
    playerLeft = 69,
    roomState = 70,
    rpcCall = 71,
    instantiated = 72,
    destroyed = 73,
    roomList = 74,
};

// Bytes before the fields of every message, and where a Frame keeps its sender.
constexpr std::size_t headerBytes = 2;
constexpr std::size_t frameSenderOffset = headerBytes;
constexpr std::size_t frameHeaderBytes = headerBytes + 2;

// --- client to service ---------------------------------------------------------------------------------
struct Hello {
    std::string gameVersion;  // players only meet others of the same game version
    std::string playerName;   // cleaned by the service, which answers with the name it kept
    bool operator==(const Hello&) const = default;
};
struct Ping {
    bool operator==(const Ping&) const = default;
};
struct CreateRoom {
    std::string name;           // empty: the service picks a name
    std::uint8_t maxPlayers{};  // 0: the service's default
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
    std::string name;
    bool operator==(const JoinRoom&) const = default;
};
struct JoinRandom {
    std::uint8_t maxPlayers{};  // only rooms of this size; 0: any
    bool createIfNone{};        // no open room: create one instead of refusing (in one step, so two
                                // players searching at once meet instead of each opening a room)
    bool operator==(const JoinRandom&) const = default;
};
struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};
struct CloseRoom {
    bool operator==(const CloseRoom&) const = default;
};
struct KickPlayer {
    ActorId actor{};
    bool operator==(const KickPlayer&) const = default;
};
struct ListRooms {
    bool operator==(const ListRooms&) const = default;
};
struct Rpc {
    RpcTarget target{};
    std::string method;
    RoomValues args;
    bool operator==(const Rpc&) const = default;
};
struct Instantiate {
    NetworkId id{};  // chosen by the owner: its actor number in the high half
    std::string prefab;
    RoomValues data;
    bool operator==(const Instantiate&) const = default;
};
struct Destroy {
    NetworkId id{};
    bool operator==(const Destroy&) const = default;
};

// --- both ways -----------------------------------------------------------------------------------------
// One update of an object's stream, from its owner to the other players (unreliable, sequenced).
struct ObjectState {
    NetworkId id{};
    RoomValues items;
    bool operator==(const ObjectState&) const = default;
};
// One live picture (unreliable, sequenced). `picture` views the decoded packet; `sender` is 0 from a
// client and filled in by the service.
struct Frame {
    ActorId sender{};
    std::span<const std::uint8_t> picture;
    bool operator==(const Frame& other) const {
        return sender == other.sender &&
               std::equal(picture.begin(), picture.end(), other.picture.begin(), other.picture.end());
    }
};

// --- service to client ---------------------------------------------------------------------------------
struct Welcome {
    std::uint32_t session{};        // this connection's number on the service (for logs)
    std::string playerName;         // the name as the service cleaned it
    std::uint32_t idleTimeoutMs{};  // the client sends a ping well within this when it has nothing to say
    std::uint32_t maxFrameBytes{};  // bigger pictures are dropped
    bool operator==(const Welcome&) const = default;
};
struct Refused {
    RequestKind request{};
    Refusal reason{};
    std::string detail;  // the RPC method or room name concerned, for the log
    bool operator==(const Refused&) const = default;
};
struct PlayerEntry {
    ActorId actor{};
    std::string name;
    bool operator==(const PlayerEntry&) const = default;
};
struct RoomJoined {
    bool created{};  // this player made the room
    std::string name;
    std::uint8_t maxPlayers{};
    bool open{};
    ActorId you{};
    ActorId master{};
    std::vector<PlayerEntry> players;  // in joining order, `you` included
    bool operator==(const RoomJoined&) const = default;
};
struct RoomLeft {
    LeaveReason reason{};
    bool operator==(const RoomLeft&) const = default;
};
struct PlayerJoined {
    PlayerEntry player;
    bool operator==(const PlayerJoined&) const = default;
};
struct PlayerLeft {
    ActorId actor{};
    ActorId master{};  // the master after the player left (changed when the master left)
    bool operator==(const PlayerLeft&) const = default;
};
struct RoomState {
    bool open{};
    bool operator==(const RoomState&) const = default;
};
struct RpcCall {
    ActorId sender{};
    RpcTarget target{};
    std::string method;
    RoomValues args;
    bool operator==(const RpcCall&) const = default;
};
struct Instantiated {
    NetworkId id{};
    std::string prefab;
    RoomValues data;
    bool operator==(const Instantiated&) const = default;
};
struct Destroyed {
    NetworkId id{};
    bool operator==(const Destroyed&) const = default;
};
struct RoomListEntry {
    std::string name;
    std::uint8_t players{};
    std::uint8_t maxPlayers{};
    bool open{};
    bool operator==(const RoomListEntry&) const = default;
};
struct RoomList {
    std::vector<RoomListEntry> rooms;
    bool operator==(const RoomList&) const = default;
};

using ClientMessage = std::variant<Hello, Ping, CreateRoom, JoinRoom, JoinRandom, LeaveRoom, CloseRoom,
                                   KickPlayer, ListRooms, Rpc, Instantiate, Destroy, ObjectState, Frame>;
using ServiceMessage =
    std::variant<Welcome, Refused, RoomJoined, RoomLeft, PlayerJoined, PlayerLeft, RoomState, RpcCall,
                 Instantiated, Destroyed, RoomList, ObjectState, Frame>;

// The message, or nothing when the bytes are not exactly one well-formed message of that direction.
// A decoded Frame views `bytes`.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes);
std::optional<ServiceMessage> DecodeServiceMessage(std::span<const std::uint8_t> bytes);

// Appends the encoded message to `out`. The fields must already be within the limits (the client and the
// service check them before they build a message); a text too long for its length prefix is cut to fit,
// and a message past the limits is refused by the decoder on the other side.
void EncodeClient(const ClientMessage& message, std::vector<std::uint8_t>& out);
void EncodeService(const ServiceMessage& message, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> EncodedClient(const ClientMessage& message);
std::vector<std::uint8_t> EncodedService(const ServiceMessage& message);

// The type byte of a packet that has a valid header, so the transports can pick a channel or count.
std::optional<MessageType> PeekType(std::span<const std::uint8_t> bytes);

}  // namespace qr::rooms::wire
