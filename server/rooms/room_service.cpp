/*
 * Runs the rooms on the service side: it admits peers, puts them into rooms and relays what they
 * send to the other members. The transport feeds OnConnect, OnMessage and OnDisconnect, and Tick
 * drops peers that stay silent. OnMessage checks rate, channel and form before a handler runs; a
 * handler that returns false costs the peer its connection, while Refuse answers the request and
 * keeps it. Rooms are indexed by id, by name and, while someone can still get in, by creation
 * order in joinable_, and Join, Leave and RemoveRoom keep these in step. Pictures and object state
 * are passed on without being stored.
 */
#include "server/rooms/room_service.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "engine/io/log.h"
#include "server/rooms/room_names.h"

namespace qr::rooms {

// One connected client. room and actor are set together in Join and cleared together in Leave, so
// actor means something only while room is not 0.
struct RoomService::Peer {
    PeerId id = 0;
    // Numbers connections in order of arrival; used in the log and for default names such as
    // Player7.
    std::uint32_t session = 0;
    bool greeted = false;  // said hello: may use rooms
    std::string name;
    std::string gameVersion;
    RoomId room = 0;  // 0: in the lobby
    ActorId actor = noActor;
    Clock::time_point connectedAt{};
    Clock::time_point lastHeard{};
    TokenBucket messages;
    TokenBucket bytes;
};

// A room lives as long as it has members: Leave removes it with the last one.
struct RoomService::Room {
    struct Member {
        ActorId actor;
        PeerId peer;
    };
    struct Object {
        std::string prefab;
        RoomValues data;
    };

    RoomId id = 0;
    std::uint64_t serial = 0;  // creation order, the key in joinable_
    // Unique among all rooms and not empty, since it is the key in roomsByName_.
    std::string name;
    std::string gameVersion;
    int maxPlayers = 2;
    bool open = true;
    ActorId master = noActor;
    // Only counts up, so a number is not given out twice in one room and a late message about a
    // departed player cannot hit a newcomer.
    ActorId nextActor = 1;
    // The order matters: when the master leaves, the front member takes over.
    std::vector<Member> members;  // joining order
    // Prefab and data as first sent, replayed to later joiners. Object state updates do not change
    // them.
    std::map<NetworkId, Object> objects;

    // A seat is free; the actor numbers have not run out (a room that saw 65 534 joins takes no more).
    bool HasSeat() const {
        return members.size() < static_cast<std::size_t>(maxPlayers) && nextActor != 0xFFFF;
    }
    const Member* Find(ActorId actor) const {
        for (const Member& member : members) {
            if (member.actor == actor) return &member;
        }
        return nullptr;
    }
};

namespace {

// The channel a message type must arrive on; anything else is a confused or hostile peer.
Channel ChannelOf(wire::MessageType type) {
    if (type == wire::MessageType::frame) return Channel::frames;
    if (type == wire::MessageType::objectState) return Channel::objectState;
    return Channel::reliable;
}

}  // namespace

RoomService::RoomService(RoomTransport& transport, RoomServiceSettings settings)
    : transport_(transport), settings_(std::move(settings)) {
    // At least 1, so whoever creates a room always fits into it. The other settings are only
    // lowered to the wire limits.
    settings_.maxPlayersPerRoom =
        std::clamp(settings_.maxPlayersPerRoom, 1, static_cast<int>(limits::roomPlayers));
    settings_.roomListEntries = std::min(settings_.roomListEntries, limits::roomListEntries);
    settings_.maxFrameBytes = std::min(settings_.maxFrameBytes, limits::packetBytes);
}

// Defined here because destroying the owned Peer and Room objects needs their full types, which
// only this file has.
RoomService::~RoomService() = default;

void RoomService::OnConnect(PeerId id, Clock::time_point now) {
    auto peer = std::make_unique<Peer>();
    peer->id = id;
    peer->session = nextSession_++;
    peer->connectedAt = now;
    peer->lastHeard = now;
    peer->messages = TokenBucket(settings_.messagesPerSecond, settings_.messageBurst, now);
    peer->bytes = TokenBucket(settings_.bytesPerSecond, settings_.byteBurst, now);
    peers_[id] = std::move(peer);
    stats_.peers = peers_.size();
}

void RoomService::OnDisconnect(PeerId id) {
    auto found = peers_.find(id);
    if (found == peers_.end()) return;
    // Leaving comes first because it needs the Peer that Forget destroys. The peer itself is told
    // nothing, as its link is gone; the remaining members are.
    Leave(*found->second, false, LeaveReason::requested);
    Forget(id);
}

void RoomService::OnMessage(PeerId id, Channel channel, std::span<std::uint8_t> bytes,
                            Clock::time_point now) {
    auto found = peers_.find(id);
    if (found == peers_.end()) return;  // dropped a moment ago; ENet may still deliver what was queued
    Peer& peer = *found->second;

    // Charged before any parsing, so a flood costs little work. Each message takes one token from
    // the first bucket and its size in bytes from the second; running out of either ends the
    // connection.
    if (!peer.messages.Take(1, now) || !peer.bytes.Take(static_cast<double>(bytes.size()), now)) {
        Log::Warning("rooms: session ", peer.session, " dropped for flooding");
        ++stats_.droppedFlooding;
        Drop(peer, DisconnectReason::flooding);
        return;
    }
    peer.lastHeard = now;

    // Drop destroys the Peer, so `peer` dangles after this call and every use must leave OnMessage
    // at once.
    const auto malformed = [&](const char* what) {
        Log::Warning("rooms: session ", peer.session, " dropped: ", what);
        ++stats_.droppedMalformed;
        Drop(peer, DisconnectReason::protocolError);
    };

    const auto type = wire::PeekType(bytes);
    if (!type) return malformed("bad header");
    if (ChannelOf(*type) != channel) return malformed("message on the wrong channel");
    // A second hello passes this test but is turned down by its handler, which ends the connection
    // as well.
    if (!peer.greeted && *type != wire::MessageType::hello) return malformed("no hello first");

    if (*type == wire::MessageType::frame) {
        // The hot path: checked and relayed without decoding into a message.
        if (bytes.size() < wire::frameHeaderBytes) return malformed("short frame");
        HandleFrame(peer, bytes);
        return;
    }
    // Object state has its own size limit in HandleObjectState, where exceeding it loses the
    // message and not the connection.
    if (channel == Channel::reliable && bytes.size() > limits::reliableMessageBytes) {
        return malformed("oversized message");
    }
    auto message = wire::DecodeClientMessage(bytes);
    if (!message) return malformed("undecodable message");

    if (auto* state = std::get_if<wire::ObjectState>(&*message)) {
        HandleObjectState(peer, *state, bytes.size());
        return;
    }
    // False means a breach of protocol and drops the peer. A request that is merely refused yields
    // true, because Refuse returns true.
    const bool ok = std::visit(
        [&](auto& m) -> bool {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, wire::ObjectState> || std::is_same_v<M, wire::Frame>) {
                return true;  // handled above
            } else {
                return Handle(peer, m);
            }
        },
        *message);
    if (!ok) malformed("request out of place");
}

void RoomService::Tick(Clock::time_point now) {
    // Collected first, because Drop erases from peers_ and would invalidate the iterator of a loop
    // over it.
    std::vector<PeerId> idle;
    for (const auto& [id, peer] : peers_) {
        const bool helloLate = !peer->greeted && now - peer->connectedAt > settings_.helloTimeout;
        if (helloLate || now - peer->lastHeard > settings_.idleTimeout) idle.push_back(id);
    }
    for (const PeerId id : idle) {
        Peer& peer = *peers_.at(id);
        Log::Info("rooms: session ", peer.session, " timed out");
        ++stats_.droppedIdle;
        Drop(peer, DisconnectReason::idle);
    }
}

// Clears everything at once instead of calling Leave for each peer, so no member gets PlayerLeft
// messages about the others.
void RoomService::DisconnectAll(DisconnectReason reason) {
    for (const auto& [id, peer] : peers_)
        transport_.Disconnect(id, reason);
    peers_.clear();
    rooms_.clear();
    roomsByName_.clear();
    joinable_.clear();
    stats_.peers = 0;
    stats_.rooms = 0;
}

// --- requests ------------------------------------------------------------------------------------------

bool RoomService::Handle(Peer& peer, wire::Hello& message) {
    if (peer.greeted) return false;
    peer.greeted = true;
    peer.gameVersion = CleanName(message.gameVersion);
    peer.name = CleanName(message.playerName);
    // Names need not be unique, as players are told apart by actor number. The result goes back in
    // Welcome, so the client learns the name others will see.
    if (peer.name.empty()) peer.name = "Player" + std::to_string(peer.session);
    wire::Welcome welcome;
    welcome.session = peer.session;
    welcome.playerName = peer.name;
    welcome.idleTimeoutMs = static_cast<std::uint32_t>(settings_.idleTimeout.count());
    welcome.maxFrameBytes = static_cast<std::uint32_t>(settings_.maxFrameBytes);
    SendTo(peer, welcome);
    return true;
}

bool RoomService::Handle(Peer&, const wire::Ping&) {
    // Nothing to do: OnMessage has already renewed lastHeard, which is what keeps the peer from
    // timing out.
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::CreateRoom& message) {
    if (peer.room != 0) return Refuse(peer, RequestKind::createRoom, Refusal::alreadyInRoom);
    if (rooms_.size() >= settings_.maxRooms)
        return Refuse(peer, RequestKind::createRoom, Refusal::serviceFull);
    std::string name = CleanName(message.name);
    // An empty name is no clash; CreateRoom assigns one.
    if (!name.empty() && roomsByName_.contains(name)) {
        Refuse(peer, RequestKind::createRoom, Refusal::nameTaken, std::move(name));
        return true;
    }
    Room& room = CreateRoom(peer, std::move(name), message.maxPlayers);
    Join(peer, room, true);
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::JoinRoom& message) {
    if (peer.room != 0) return Refuse(peer, RequestKind::joinRoom, Refusal::alreadyInRoom);
    // Cleaned the same way as at creation, so the same typed text finds the room. An empty result
    // matches nothing, since every room has a name.
    std::string name = CleanName(message.name);
    const auto found = roomsByName_.find(name);
    Room* room = found == roomsByName_.end() ? nullptr : rooms_.at(found->second).get();
    // A room of another game version is reported as not found, so its existence is not given away.
    if (room == nullptr || room->gameVersion != peer.gameVersion) {
        Refuse(peer, RequestKind::joinRoom, Refusal::roomNotFound, std::move(name));
    } else if (!room->open) {
        Refuse(peer, RequestKind::joinRoom, Refusal::roomClosed, std::move(name));
    } else if (!room->HasSeat()) {
        Refuse(peer, RequestKind::joinRoom, Refusal::roomFull, std::move(name));
    } else {
        Join(peer, *room, false);
    }
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::JoinRandom& message) {
    if (peer.room != 0) return Refuse(peer, RequestKind::joinRandom, Refusal::alreadyInRoom);
    // 0 accepts any size. Other requests are capped as at creation: with a limit of 8, asking for
    // 20 looks for rooms of 8, which is what a creator asking for 20 got.
    const int seats = message.maxPlayers == 0 ? 0 : SeatsFor(message.maxPlayers);
    for (const auto& [serial, id] : joinable_) {
        Room& room = *rooms_.at(id);
        if (room.gameVersion == peer.gameVersion && (seats == 0 || room.maxPlayers == seats)) {
            // Return straight after joining: taking the last seat makes Join erase this entry from
            // joinable_, and the loop could not go on from it.
            Join(peer, room, false);
            return true;
        }
    }
    if (!message.createIfNone) {
        Refuse(peer, RequestKind::joinRandom, Refusal::noRoomFound);
    } else if (rooms_.size() >= settings_.maxRooms) {
        Refuse(peer, RequestKind::joinRandom, Refusal::serviceFull);
    } else {
        Join(peer, CreateRoom(peer, {}, message.maxPlayers), true);
    }
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::LeaveRoom&) {
    if (peer.room == 0) return Refuse(peer, RequestKind::leaveRoom, Refusal::notInRoom);
    Leave(peer, true, LeaveReason::requested);
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::CloseRoom&) {
    Room* room = RoomOf(peer);
    if (room == nullptr) return Refuse(peer, RequestKind::closeRoom, Refusal::notInRoom);
    if (room->master != peer.actor) return Refuse(peer, RequestKind::closeRoom, Refusal::notMaster);
    // Closing a closed room succeeds without a second announcement. Nothing here sets open back to
    // true.
    if (room->open) {
        room->open = false;
        UpdateJoinable(*room);
        SendToRoom(*room, wire::RoomState{false});
    }
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::KickPlayer& message) {
    Room* room = RoomOf(peer);
    if (room == nullptr) return Refuse(peer, RequestKind::kickPlayer, Refusal::notInRoom);
    if (room->master != peer.actor) return Refuse(peer, RequestKind::kickPlayer, Refusal::notMaster);
    // A master naming itself gets a null target and so badRequest, like an actor who is not in the
    // room.
    const Room::Member* target = message.actor == peer.actor ? nullptr : room->Find(message.actor);
    if (target == nullptr) return Refuse(peer, RequestKind::kickPlayer, Refusal::badRequest);
    // Only the room is lost. The kicked peer stays connected, and no record is kept that would
    // stop it from joining again.
    Leave(*peers_.at(target->peer), true, LeaveReason::kicked);
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::ListRooms&) {
    wire::RoomList list;
    const auto add = [&](const Room& room) {
        list.rooms.push_back({room.name, static_cast<std::uint8_t>(room.members.size()),
                              static_cast<std::uint8_t>(room.maxPlayers), room.open});
    };
    // Rooms a player can join first, longest waiting first; then the full and closed ones.
    for (const auto& [serial, id] : joinable_) {
        if (list.rooms.size() >= settings_.roomListEntries) break;
        if (const Room& room = *rooms_.at(id); room.gameVersion == peer.gameVersion) add(room);
    }
    // Rooms in joinable_ are skipped because the first loop has dealt with them; without the test
    // they would be listed twice.
    for (const auto& [id, room] : rooms_) {
        if (list.rooms.size() >= settings_.roomListEntries) break;
        if (room->gameVersion == peer.gameVersion && !joinable_.contains(room->serial)) add(*room);
    }
    SendTo(peer, list);
    return true;
}

bool RoomService::Handle(Peer& peer, wire::Rpc& message) {
    // Returning false drops the peer; the refusals below leave it connected.
    if (!IsIdentifier(message.method)) return false;
    Room* room = RoomOf(peer);
    if (room == nullptr) return Refuse(peer, RequestKind::rpc, Refusal::notInRoom, message.method);
    if (room->master != peer.actor && settings_.masterOnlyRpcs.contains(message.method)) {
        Log::Info("rooms: session ", peer.session, " may not send ", message.method, " (not the master)");
        Refuse(peer, RequestKind::rpc, Refusal::notMaster, message.method);
        return true;
    }
    // The sender is the actor the service knows, not something the client states. The method is
    // moved out here, so the checks that read it must stay above.
    const wire::RpcCall call{peer.actor, message.target, std::move(message.method), std::move(message.args)};
    scratch_.clear();
    wire::EncodeService(call, scratch_);
    for (const Room::Member& member : room->members) {
        // With `all` the caller gets its own call back, and so does a master calling `master`.
        const bool wanted = call.target == RpcTarget::all ||
                            (call.target == RpcTarget::others && member.actor != peer.actor) ||
                            (call.target == RpcTarget::master && member.actor == room->master);
        if (wanted) transport_.Send(member.peer, Channel::reliable, scratch_);
    }
    ++stats_.rpcsRelayed;
    return true;
}

bool RoomService::Handle(Peer& peer, wire::Instantiate& message) {
    if (!IsIdentifier(message.prefab)) return false;
    Room* room = RoomOf(peer);
    if (room == nullptr) return Refuse(peer, RequestKind::instantiate, Refusal::notInRoom, message.prefab);
    // The id carries its owner's actor number, so a peer can create objects only under its own
    // number, and an id in use is not overwritten.
    if (OwnerOf(message.id) != peer.actor || room->objects.contains(message.id)) {
        return Refuse(peer, RequestKind::instantiate, Refusal::badRequest, message.prefab);
    }
    if (room->objects.size() >= settings_.maxObjectsPerRoom) {
        return Refuse(peer, RequestKind::instantiate, Refusal::serviceFull, message.prefab);
    }
    // Copied before the send below moves the contents out, because Join needs them for players who
    // arrive later.
    room->objects[message.id] = Room::Object{message.prefab, message.data};
    SendToRoom(*room, wire::Instantiated{message.id, std::move(message.prefab), std::move(message.data)},
               peer.actor);
    return true;
}

bool RoomService::Handle(Peer& peer, const wire::Destroy& message) {
    Room* room = RoomOf(peer);
    if (room == nullptr) return Refuse(peer, RequestKind::destroy, Refusal::notInRoom);
    // Checked before ownership, so an unknown id gives badRequest and notOwner is kept for objects
    // that exist.
    if (!room->objects.contains(message.id)) return Refuse(peer, RequestKind::destroy, Refusal::badRequest);
    if (OwnerOf(message.id) != peer.actor) return Refuse(peer, RequestKind::destroy, Refusal::notOwner);
    room->objects.erase(message.id);
    SendToRoom(*room, wire::Destroyed{message.id}, peer.actor);
    return true;
}

void RoomService::HandleFrame(Peer& peer, std::span<std::uint8_t> bytes) {
    Room* room = RoomOf(peer);
    const std::size_t picture = bytes.size() - wire::frameHeaderBytes;
    // Counted but not punished: frames can still be under way when their sender leaves or is
    // kicked. The subtraction above cannot wrap, because OnMessage has refused anything shorter
    // than the header.
    if (room == nullptr || picture == 0 || picture > settings_.maxFrameBytes) {
        ++stats_.framesDropped;
        return;
    }
    // Overwrites whatever sender the client wrote, low byte first: actor 300 (0x012C) becomes 2C
    // 01. Forward is given no bytes, so the change has to be in the received buffer before the
    // loop.
    bytes[wire::frameSenderOffset] = static_cast<std::uint8_t>(peer.actor);
    bytes[wire::frameSenderOffset + 1] = static_cast<std::uint8_t>(peer.actor >> 8);
    for (const Room::Member& member : room->members) {
        if (member.actor == peer.actor) continue;
        transport_.Forward(member.peer, Channel::frames);
        ++stats_.framesRelayed;
    }
}

void RoomService::HandleObjectState(Peer& peer, const wire::ObjectState& message, std::size_t size) {
    Room* room = RoomOf(peer);
    // No sender needs to be stamped as for frames: the id names the owner, and this test ties it
    // to the peer.
    const bool owned =
        room != nullptr && OwnerOf(message.id) == peer.actor && room->objects.contains(message.id);
    if (!owned || size > settings_.maxFrameBytes + wire::headerBytes + 4) {
        ++stats_.objectStatesDropped;
        return;
    }
    for (const Room::Member& member : room->members) {
        if (member.actor == peer.actor) continue;
        transport_.Forward(member.peer, Channel::objectState);
        ++stats_.objectStatesRelayed;
    }
}

// --- rooms ---------------------------------------------------------------------------------------------

RoomService::Room* RoomService::RoomOf(const Peer& peer) {
    if (peer.room == 0) return nullptr;
    const auto found = rooms_.find(peer.room);
    return found == rooms_.end() ? nullptr : found->second.get();
}

int RoomService::SeatsFor(int requested) const {
    // With a limit of 8: 0 gives 8, 4 gives 4 and 20 gives 8.
    return requested <= 0 ? settings_.maxPlayersPerRoom : std::min(requested, settings_.maxPlayersPerRoom);
}

std::string RoomService::AssignRoomName() {
    // A short name no player has typed: '#' and a counter, skipping any that a player took.
    for (;;) {
        // The counter is not advanced on success; CreateRoom does that. If a player took #7 while
        // it stands at 7, it moves on and the result is #8.
        std::string name = "#" + std::to_string(nextRoomSerial_);
        if (!roomsByName_.contains(name)) return name;
        ++nextRoomSerial_;
    }
}

// The new room is empty and not yet in joinable_, so the caller must Join its creator at once.
// Callers check the room limit and name clashes beforehand.
RoomService::Room& RoomService::CreateRoom(const Peer& creator, std::string name, int maxPlayers) {
    auto room = std::make_unique<Room>();
    room->id = nextRoomId_++;
    room->name = name.empty() ? AssignRoomName() : std::move(name);
    // Taken after the name, so an automatically named room #8 also has serial 8. Rooms with typed
    // names use up a serial too.
    room->serial = nextRoomSerial_++;
    room->gameVersion = creator.gameVersion;
    room->maxPlayers = SeatsFor(maxPlayers);
    // Stays valid after the move below, since only the owning pointer moves and not the Room.
    Room& made = *room;
    roomsByName_[made.name] = made.id;
    rooms_[made.id] = std::move(room);
    stats_.rooms = rooms_.size();
    return made;
}

// The caller makes sure that the peer is in no room and that a seat is free; neither is checked
// here.
void RoomService::Join(Peer& peer, Room& room, bool created) {
    const ActorId actor = room.nextActor++;
    room.members.push_back({actor, peer.id});
    // Only the first member finds the post vacant, so the creator becomes master.
    if (room.master == noActor) room.master = actor;
    peer.room = room.id;
    peer.actor = actor;
    UpdateJoinable(room);

    wire::RoomJoined joined;
    joined.created = created;
    joined.name = room.name;
    joined.maxPlayers = static_cast<std::uint8_t>(room.maxPlayers);
    joined.open = room.open;
    joined.you = actor;
    joined.master = room.master;
    for (const Room::Member& member : room.members)
        joined.players.push_back({member.actor, peers_.at(member.peer)->name});
    // Sent before the objects, so the newcomer knows the room and its players when the first
    // Instantiated arrives.
    SendTo(peer, joined);
    SendToRoom(room, wire::PlayerJoined{{actor, peer.name}}, actor);
    for (const auto& [id, object] : room.objects)
        SendTo(peer, wire::Instantiated{id, object.prefab, object.data});
}

// Does nothing for a peer outside a room, so OnDisconnect and Drop can call it without asking.
void RoomService::Leave(Peer& peer, bool tell, LeaveReason reason) {
    Room* room = RoomOf(peer);
    if (room == nullptr) return;
    const ActorId actor = peer.actor;
    // Taken out before the broadcasts below, which therefore reach only those who stay.
    std::erase_if(room->members, [&](const Room::Member& member) { return member.actor == actor; });
    peer.room = 0;
    peer.actor = noActor;
    if (tell) SendTo(peer, wire::RoomLeft{reason});
    if (room->members.empty()) {
        // Destroys the room, hence the return: `room` must not be touched afterwards.
        RemoveRoom(*room);
        return;
    }
    for (auto it = room->objects.begin(); it != room->objects.end();) {
        if (OwnerOf(it->first) == actor) {
            SendToRoom(*room, wire::Destroyed{it->first});
            it = room->objects.erase(it);
        } else {
            ++it;
        }
    }
    // The longest-standing member takes over. This precedes PlayerLeft, which carries the master's
    // number to everyone.
    if (room->master == actor) room->master = room->members.front().actor;
    SendToRoom(*room, wire::PlayerLeft{actor, room->master});
    // Puts an open room that was full back among the joinable ones.
    UpdateJoinable(*room);
}

void RoomService::RemoveRoom(Room& room) {
    // The other indexes go first, because their keys are read from the Room that the last erase
    // frees.
    joinable_.erase(room.serial);
    roomsByName_.erase(room.name);
    rooms_.erase(room.id);  // destroys `room`
    stats_.rooms = rooms_.size();
}

// Keeps joinable_ to exactly the open rooms with a seat, so call it after any change to open,
// members or nextActor. Repeating it is harmless: emplace leaves an existing entry alone and erase
// ignores a missing one.
void RoomService::UpdateJoinable(Room& room) {
    if (room.open && room.HasSeat()) {
        joinable_.emplace(room.serial, room.id);
    } else {
        joinable_.erase(room.serial);
    }
}

// --- peers ---------------------------------------------------------------------------------------------

bool RoomService::Refuse(Peer& peer, RequestKind request, Refusal reason, std::string detail) {
    ++stats_.requestsRefused;
    SendTo(peer, wire::Refused{request, reason, std::move(detail)});
    // Always true, so a handler can return this call directly without having the peer dropped.
    return true;
}

void RoomService::Drop(Peer& peer, DisconnectReason reason) {
    const PeerId id = peer.id;
    // Leave must come while the peer is still in peers_. Once it is forgotten, messages and a
    // disconnect still reported for this id are ignored.
    Leave(peer, false, LeaveReason::requested);
    transport_.Disconnect(id, reason);
    Forget(id);
}

void RoomService::Forget(PeerId id) {
    peers_.erase(id);
    stats_.peers = peers_.size();
}

void RoomService::SendTo(const Peer& peer, const wire::ServiceMessage& message) {
    // scratch_ is shared by all sends, so each call overwrites the previous encoding; do not rely
    // on its contents across a call to SendTo or SendToRoom.
    scratch_.clear();
    wire::EncodeService(message, scratch_);
    transport_.Send(peer.id, Channel::reliable, scratch_);
}

void RoomService::SendToRoom(const Room& room, const wire::ServiceMessage& message, ActorId except) {
    scratch_.clear();
    // Encoded once, and the same bytes go to every recipient.
    wire::EncodeService(message, scratch_);
    for (const Room::Member& member : room.members) {
        if (member.actor != except) transport_.Send(member.peer, Channel::reliable, scratch_);
    }
}

}  // namespace qr::rooms
