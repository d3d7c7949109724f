/*
 * Translates between message structs and the bytes on the wire, in both directions. Encoding goes
 * through EncodeAny, which writes the version byte, the type byte from TypeOf and then the body
 * from the matching Write overload. Decoding runs ReadHeader, switches on the type, reads the body
 * and lets Finish accept it only if the input is used up. Readers don't stop at a bad field: they
 * mark the shared WireReader as failed and return what they have, so a struct means nothing until
 * Finish has passed it. Each body layout exists twice, in a writer and a reader, and the field
 * order must match.
 */
#include "server/rooms/room_wire.h"

#include <type_traits>

#include "server/rooms/wire_buffer.h"

namespace qr::rooms::wire {
namespace {

// --- field groups shared by several messages ---

bool ReadBool(WireReader& in) {
    // Only 0 and 1 are accepted, the two bytes the writers produce. A 2 fails the reader and comes
    // back as false.
    const std::uint8_t value = in.U8();
    if (value > 1) in.Fail();
    return value == 1;
}

template <class Enum>
Enum ReadEnum(WireReader& in, std::uint8_t count) {
    // `count` is one past the highest legal value and relies on enumerators running from 0 without
    // gaps. With a count of 3, byte 2 passes and byte 3 fails. The cast result is returned even
    // then, so it must not be used before the reader's state is known.
    const std::uint8_t value = in.U8();
    if (value >= count) in.Fail();
    return static_cast<Enum>(value);
}

std::string ReadName(WireReader& in) {
    // The raw limit applies, not the shorter one for cleaned names: cleaning happens after
    // decoding. Game versions and refusal details are read through here too, so they share the
    // 64-byte bound.
    return in.Text8(limits::rawNameBytes);
}
std::string ReadIdentifier(WireReader& in) {
    // Only the length is bounded here; the character set of identifiers is not checked at this
    // level.
    return in.Text8(limits::identifierBytes);
}

void WriteEntry(WireWriter& out, const PlayerEntry& player) {
    out.U16(player.actor);
    out.Text8(player.name);
}
PlayerEntry ReadEntry(WireReader& in) {
    PlayerEntry player;
    player.actor = in.U16();
    player.name = ReadName(in);
    return player;
}

// --- one writer per message ---

void Write(WireWriter& out, const Hello& m) {
    out.Text8(m.gameVersion);
    out.Text8(m.playerName);
}
// An empty body still makes a message: the header's two bytes say it all. Finish then rejects a
// Ping that carries anything more.
void Write(WireWriter&, const Ping&) {}
void Write(WireWriter& out, const CreateRoom& m) {
    out.Text8(m.name);
    out.U8(m.maxPlayers);
}
void Write(WireWriter& out, const JoinRoom& m) {
    out.Text8(m.name);
}
void Write(WireWriter& out, const JoinRandom& m) {
    out.U8(m.maxPlayers);
    out.U8(m.createIfNone ? 1 : 0);
}
void Write(WireWriter&, const LeaveRoom&) {}
void Write(WireWriter&, const CloseRoom&) {}
void Write(WireWriter& out, const KickPlayer& m) {
    out.U16(m.actor);
}
void Write(WireWriter&, const ListRooms&) {}
void Write(WireWriter& out, const Rpc& m) {
    out.U8(static_cast<std::uint8_t>(m.target));
    out.Text8(m.method);
    WriteValues(out, m.args);
}
void Write(WireWriter& out, const Instantiate& m) {
    out.U32(m.id);
    out.Text8(m.prefab);
    WriteValues(out, m.data);
}
void Write(WireWriter& out, const Destroy& m) {
    out.U32(m.id);
}
void Write(WireWriter& out, const ObjectState& m) {
    out.U32(m.id);
    WriteValues(out, m.items);
}
void Write(WireWriter& out, const Frame& m) {
    // The sender directly follows the two header bytes, so it sits at offset 2 and can be patched
    // in place before a frame is forwarded. Moving it means changing the code that patches it.
    out.U16(m.sender);
    // The picture has no length prefix; it runs to the end of the message and must stay the last
    // field. A 1000-byte picture makes a message of 2 + 2 + 1000 = 1004 bytes.
    out.Raw(m.picture);
}
void Write(WireWriter& out, const Welcome& m) {
    out.U32(m.session);
    out.Text8(m.playerName);
    out.U32(m.idleTimeoutMs);
    out.U32(m.maxFrameBytes);
}
void Write(WireWriter& out, const Refused& m) {
    out.U8(static_cast<std::uint8_t>(m.request));
    out.U8(static_cast<std::uint8_t>(m.reason));
    out.Text8(m.detail);
}
void Write(WireWriter& out, const RoomJoined& m) {
    out.U8(m.created ? 1 : 0);
    out.Text8(m.name);
    out.U8(m.maxPlayers);
    out.U8(m.open ? 1 : 0);
    out.U16(m.you);
    out.U16(m.master);
    // The count is a single byte, and ReadRoomJoined refuses more than limits::roomPlayers, so a
    // longer list would be written but not accepted by the receiver.
    out.U8(static_cast<std::uint8_t>(m.players.size()));
    for (const PlayerEntry& player : m.players)
        WriteEntry(out, player);
}
void Write(WireWriter& out, const RoomLeft& m) {
    out.U8(static_cast<std::uint8_t>(m.reason));
}
void Write(WireWriter& out, const PlayerJoined& m) {
    WriteEntry(out, m.player);
}
void Write(WireWriter& out, const PlayerLeft& m) {
    out.U16(m.actor);
    // The master travels with the departure, so a receiver learns of both in one message and needs
    // no second one when the role has passed on.
    out.U16(m.master);
}
void Write(WireWriter& out, const RoomState& m) {
    out.U8(m.open ? 1 : 0);
}
void Write(WireWriter& out, const RpcCall& m) {
    // An Rpc names no sender; its relayed form does, in front of the same target, method and
    // arguments. The two layouts therefore differ, and an Rpc has to be encoded anew as an
    // RpcCall.
    out.U16(m.sender);
    out.U8(static_cast<std::uint8_t>(m.target));
    out.Text8(m.method);
    WriteValues(out, m.args);
}
void Write(WireWriter& out, const Instantiated& m) {
    out.U32(m.id);
    out.Text8(m.prefab);
    WriteValues(out, m.data);
}
void Write(WireWriter& out, const Destroyed& m) {
    out.U32(m.id);
}
void Write(WireWriter& out, const RoomList& m) {
    // The same one-byte count as in RoomJoined; here the reader's bound is
    // limits::roomListEntries.
    out.U8(static_cast<std::uint8_t>(m.rooms.size()));
    for (const RoomListEntry& room : m.rooms) {
        out.Text8(room.name);
        out.U8(room.players);
        out.U8(room.maxPlayers);
        out.U8(room.open ? 1 : 0);
    }
}

template <class T>
constexpr MessageType TypeOf() {
    // Resolved at compile time for each message struct. The final static_assert depends on T, so
    // it fires only when a type without a branch is encoded: a message added to a variant but
    // forgotten here stops the build instead of going out with a wrong type byte.
    if constexpr (std::is_same_v<T, Hello>)
        return MessageType::hello;
    else if constexpr (std::is_same_v<T, Ping>)
        return MessageType::ping;
    else if constexpr (std::is_same_v<T, CreateRoom>)
        return MessageType::createRoom;
    else if constexpr (std::is_same_v<T, JoinRoom>)
        return MessageType::joinRoom;
    else if constexpr (std::is_same_v<T, JoinRandom>)
        return MessageType::joinRandom;
    else if constexpr (std::is_same_v<T, LeaveRoom>)
        return MessageType::leaveRoom;
    else if constexpr (std::is_same_v<T, CloseRoom>)
        return MessageType::closeRoom;
    else if constexpr (std::is_same_v<T, KickPlayer>)
        return MessageType::kickPlayer;
    else if constexpr (std::is_same_v<T, ListRooms>)
        return MessageType::listRooms;
    else if constexpr (std::is_same_v<T, Rpc>)
        return MessageType::rpc;
    else if constexpr (std::is_same_v<T, Instantiate>)
        return MessageType::instantiate;
    else if constexpr (std::is_same_v<T, Destroy>)
        return MessageType::destroy;
    else if constexpr (std::is_same_v<T, ObjectState>)
        return MessageType::objectState;
    else if constexpr (std::is_same_v<T, Frame>)
        return MessageType::frame;
    else if constexpr (std::is_same_v<T, Welcome>)
        return MessageType::welcome;
    else if constexpr (std::is_same_v<T, Refused>)
        return MessageType::refused;
    else if constexpr (std::is_same_v<T, RoomJoined>)
        return MessageType::roomJoined;
    else if constexpr (std::is_same_v<T, RoomLeft>)
        return MessageType::roomLeft;
    else if constexpr (std::is_same_v<T, PlayerJoined>)
        return MessageType::playerJoined;
    else if constexpr (std::is_same_v<T, PlayerLeft>)
        return MessageType::playerLeft;
    else if constexpr (std::is_same_v<T, RoomState>)
        return MessageType::roomState;
    else if constexpr (std::is_same_v<T, RpcCall>)
        return MessageType::rpcCall;
    else if constexpr (std::is_same_v<T, Instantiated>)
        return MessageType::instantiated;
    else if constexpr (std::is_same_v<T, Destroyed>)
        return MessageType::destroyed;
    else if constexpr (std::is_same_v<T, RoomList>)
        return MessageType::roomList;
    else
        static_assert(sizeof(T) == 0, "a message without a type byte");
}

template <class Variant>
void EncodeAny(const Variant& message, std::vector<std::uint8_t>& bytes) {
    // Both variants share this path, so client and service messages get the same header.
    WireWriter out(bytes);
    std::visit(
        [&](const auto& m) {
            out.U8(protocolVersion);
            // The visitor receives `m` as a const reference; without decay_t the is_same tests in
            // TypeOf would match no message.
            out.U8(static_cast<std::uint8_t>(TypeOf<std::decay_t<decltype(m)>>()));
            Write(out, m);
        },
        message);
}

// --- readers ---

Hello ReadHello(WireReader& in) {
    Hello m;
    // Fields are read in separate statements, here and in the other readers, because their order
    // is the wire order. As arguments of one function call they could be evaluated in any order.
    m.gameVersion = ReadName(in);
    m.playerName = ReadName(in);
    return m;
}
CreateRoom ReadCreateRoom(WireReader& in) {
    CreateRoom m;
    m.name = ReadName(in);
    // Any byte value passes here; turning the request into a real number of seats is left to the
    // service.
    m.maxPlayers = in.U8();
    return m;
}
JoinRandom ReadJoinRandom(WireReader& in) {
    JoinRandom m;
    m.maxPlayers = in.U8();
    m.createIfNone = ReadBool(in);
    return m;
}
Rpc ReadRpc(WireReader& in) {
    Rpc m;
    // The 3 is the number of RpcTarget values, repeated in ReadRpcCall. A new target needs both
    // raised, or receivers treat it as malformed.
    m.target = ReadEnum<RpcTarget>(in, 3);
    m.method = ReadIdentifier(in);
    m.args = ReadValues(in);
    return m;
}
Instantiate ReadInstantiate(WireReader& in) {
    Instantiate m;
    m.id = in.U32();
    m.prefab = ReadIdentifier(in);
    m.data = ReadValues(in);
    return m;
}
ObjectState ReadObjectState(WireReader& in) {
    ObjectState m;
    m.id = in.U32();
    m.items = ReadValues(in);
    return m;
}
Frame ReadFrame(WireReader& in) {
    Frame m;
    m.sender = in.U16();
    // Rest takes whatever remains, so the picture's size isn't judged here and is for the caller
    // to check.
    m.picture = in.Rest();
    return m;
}
Welcome ReadWelcome(WireReader& in) {
    Welcome m;
    m.session = in.U32();
    m.playerName = ReadName(in);
    m.idleTimeoutMs = in.U32();
    m.maxFrameBytes = in.U32();
    return m;
}
Refused ReadRefused(WireReader& in) {
    Refused m;
    m.request = ReadEnum<RequestKind>(in, requestKindCount);
    // A refusal added to the enum must also raise refusalCount, or the client fails to decode the
    // whole message and not just the reason.
    m.reason = ReadEnum<Refusal>(in, refusalCount);
    m.detail = ReadName(in);
    return m;
}
RoomJoined ReadRoomJoined(WireReader& in) {
    RoomJoined m;
    m.created = ReadBool(in);
    m.name = ReadName(in);
    m.maxPlayers = in.U8();
    m.open = ReadBool(in);
    m.you = in.U16();
    m.master = in.U16();
    const std::size_t count = in.U8();
    // A count of 17 fails the reader, and since the loop tests Ok before each entry, no player is
    // read. The same test ends the loop early when the message runs out halfway through the list.
    if (count > limits::roomPlayers) in.Fail();
    for (std::size_t i = 0; i < count && in.Ok(); ++i)
        m.players.push_back(ReadEntry(in));
    return m;
}
PlayerLeft ReadPlayerLeft(WireReader& in) {
    PlayerLeft m;
    m.actor = in.U16();
    m.master = in.U16();
    return m;
}
RpcCall ReadRpcCall(WireReader& in) {
    RpcCall m;
    m.sender = in.U16();
    m.target = ReadEnum<RpcTarget>(in, 3);
    m.method = ReadIdentifier(in);
    m.args = ReadValues(in);
    return m;
}
Instantiated ReadInstantiated(WireReader& in) {
    Instantiated m;
    m.id = in.U32();
    m.prefab = ReadIdentifier(in);
    m.data = ReadValues(in);
    return m;
}
RoomList ReadRoomList(WireReader& in) {
    RoomList m;
    const std::size_t count = in.U8();
    // Bounded as in ReadRoomJoined, but by limits::roomListEntries: 64 rooms pass, 65 fail before
    // the first is read.
    if (count > limits::roomListEntries) in.Fail();
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        RoomListEntry room;
        room.name = ReadName(in);
        room.players = in.U8();
        room.maxPlayers = in.U8();
        room.open = ReadBool(in);
        m.rooms.push_back(std::move(room));
    }
    return m;
}

// The version byte and the type byte, or nothing.
std::optional<MessageType> ReadHeader(WireReader& in) {
    const std::uint8_t version = in.U8();
    const std::uint8_t type = in.U8();
    // A message shorter than two bytes and one of another version give the same empty result, so
    // callers can't tell them apart. The type byte isn't checked against the known types; the
    // switches in the decoders do that in their default branch.
    if (!in.Ok() || version != protocolVersion) return std::nullopt;
    return static_cast<MessageType>(type);
}

template <class Message, class Variant>
std::optional<Variant> Finish(WireReader& in, Message message) {
    // The one verdict on a decoded body. Bytes left over make the message malformed, so a longer
    // body than the reader expects is refused and not silently cut. Nothing else here looks at the
    // reader after the body is read, so AtEnd must also be false for a failed one.
    if (!in.AtEnd()) return std::nullopt;
    return Variant{std::move(message)};
}

}  // namespace

std::optional<MessageType> PeekType(std::span<const std::uint8_t> bytes) {
    // Looks at the header alone. A result says nothing about the body, and may be a number that no
    // MessageType has.
    WireReader in(bytes);
    return ReadHeader(in);
}

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes) {
    using M = ClientMessage;
    WireReader in(bytes);
    const auto type = ReadHeader(in);
    if (!type) return std::nullopt;
    switch (*type) {
        case MessageType::hello:
            // The body is read while the arguments are evaluated, before Finish runs, so AtEnd
            // sees the position after the last field.
            return Finish<Hello, M>(in, ReadHello(in));
        case MessageType::ping:
            // Naming the message type explicitly is what lets `{}` stand for an empty message; it
            // could not be deduced from the braces.
            return Finish<Ping, M>(in, {});
        case MessageType::createRoom:
            return Finish<CreateRoom, M>(in, ReadCreateRoom(in));
        case MessageType::joinRoom:
            return Finish<JoinRoom, M>(in, JoinRoom{ReadName(in)});
        case MessageType::joinRandom:
            return Finish<JoinRandom, M>(in, ReadJoinRandom(in));
        case MessageType::leaveRoom:
            return Finish<LeaveRoom, M>(in, {});
        case MessageType::closeRoom:
            return Finish<CloseRoom, M>(in, {});
        case MessageType::kickPlayer:
            return Finish<KickPlayer, M>(in, KickPlayer{in.U16()});
        case MessageType::listRooms:
            return Finish<ListRooms, M>(in, {});
        case MessageType::rpc:
            return Finish<Rpc, M>(in, ReadRpc(in));
        case MessageType::instantiate:
            return Finish<Instantiate, M>(in, ReadInstantiate(in));
        case MessageType::destroy:
            return Finish<Destroy, M>(in, Destroy{in.U32()});
        case MessageType::objectState:
            return Finish<ObjectState, M>(in, ReadObjectState(in));
        case MessageType::frame:
            return Finish<Frame, M>(in, ReadFrame(in));
        default:
            // Reached by unknown type bytes and by those that only the service sends: a client's
            // `welcome` is refused as undecodable.
            return std::nullopt;
    }
}

std::optional<ServiceMessage> DecodeServiceMessage(std::span<const std::uint8_t> bytes) {
    using M = ServiceMessage;
    WireReader in(bytes);
    const auto type = ReadHeader(in);
    if (!type) return std::nullopt;
    switch (*type) {
        case MessageType::welcome:
            return Finish<Welcome, M>(in, ReadWelcome(in));
        case MessageType::refused:
            return Finish<Refused, M>(in, ReadRefused(in));
        case MessageType::roomJoined:
            return Finish<RoomJoined, M>(in, ReadRoomJoined(in));
        case MessageType::roomLeft:
            // The 2 counts the LeaveReason values and must grow with that enum.
            return Finish<RoomLeft, M>(in, RoomLeft{ReadEnum<LeaveReason>(in, 2)});
        case MessageType::playerJoined:
            return Finish<PlayerJoined, M>(in, PlayerJoined{ReadEntry(in)});
        case MessageType::playerLeft:
            return Finish<PlayerLeft, M>(in, ReadPlayerLeft(in));
        case MessageType::roomState:
            return Finish<RoomState, M>(in, RoomState{ReadBool(in)});
        case MessageType::rpcCall:
            return Finish<RpcCall, M>(in, ReadRpcCall(in));
        case MessageType::instantiated:
            return Finish<Instantiated, M>(in, ReadInstantiated(in));
        case MessageType::destroyed:
            return Finish<Destroyed, M>(in, Destroyed{in.U32()});
        case MessageType::roomList:
            return Finish<RoomList, M>(in, ReadRoomList(in));
        // Object states and frames are in both variants with one layout and one type byte, so what
        // a client sent can be passed on to other clients without encoding it again.
        case MessageType::objectState:
            return Finish<ObjectState, M>(in, ReadObjectState(in));
        case MessageType::frame:
            return Finish<Frame, M>(in, ReadFrame(in));
        default:
            return std::nullopt;
    }
}

void EncodeClient(const ClientMessage& message, std::vector<std::uint8_t>& out) {
    // Writes into the caller's vector, so one buffer can serve many messages.
    EncodeAny(message, out);
}
void EncodeService(const ServiceMessage& message, std::vector<std::uint8_t>& out) {
    EncodeAny(message, out);
}

std::vector<std::uint8_t> EncodedClient(const ClientMessage& message) {
    // A fresh vector for each call: handy for a single message, while a busy sender does better to
    // keep a buffer and use EncodeClient.
    std::vector<std::uint8_t> out;
    EncodeClient(message, out);
    return out;
}
std::vector<std::uint8_t> EncodedService(const ServiceMessage& message) {
    std::vector<std::uint8_t> out;
    EncodeService(message, out);
    return out;
}

}  // namespace qr::rooms::wire
