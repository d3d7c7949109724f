/*
 * Keeps one client's connection, room and outgoing streams in step with the service, over whatever
 * link a subclass provides. Requests check state_, encode a message and hand it to the link.
 * Answers come back through PumpLink() and LinkMessage() to the Handle() for their type, which
 * updates the local picture of the room before it calls the listener. Live pictures and object
 * states instead wait in slots, where a newer one replaces an older one, until Poll() moves them.
 * A callback may call any request, so generation_ changes with every connect and disconnect, and
 * code that continues after a callback checks it or state_.
 */
#include "server/rooms/room_client_base.h"

#include <algorithm>

#include "engine/io/log.h"
#include "server/rooms/room_names.h"

namespace qr::rooms {
namespace {

// Room for the header and fields around the values of an RPC or an instantiation.
constexpr std::size_t messageOverhead = 64;

// Clamped before narrowing, as the result is one byte: 300 becomes 255 and not 44, and -1 becomes
// 0 and not 255.
std::uint8_t Seats(int maxPlayers) {
    return static_cast<std::uint8_t>(std::clamp(maxPlayers, 0, 255));
}

}  // namespace

// --- connection ----------------------------------------------------------------------------------------

void RoomClientBase::Connect(std::string_view host, std::uint16_t port, std::string_view playerName,
                             std::string_view gameVersion) {
    if (state_ != RoomClientState::disconnected) return;
    playerName_ = CleanName(playerName);
    gameVersion_ = CleanName(gameVersion);
    ++generation_;
    linkUp_ = false;
    state_ = RoomClientState::connecting;
    connectStarted_ = Now();
    if (!OpenLink(host, port)) {
        ++generation_;
        state_ = RoomClientState::disconnected;
        // Only noted here: callbacks come from Poll() alone, so the next one reports the failure.
        endedLocally_ = DisconnectReason::connectFailed;
    }
}

// May run inside a callback, in the middle of a delivery loop. The new generation tells that loop
// to stop, and the reason waits in endedLocally_ for the next Poll().
void RoomClientBase::Disconnect() {
    if (state_ == RoomClientState::disconnected) return;
    CloseLink();
    ++generation_;
    linkUp_ = false;
    state_ = RoomClientState::disconnected;
    ResetRoom();
    endedLocally_ = DisconnectReason::clientLeft;
}

// For endings found during Poll(), which can be reported at once. The listener is called last,
// when everything is already reset, so it can call Connect() from inside OnDisconnected().
void RoomClientBase::EndConnection(DisconnectReason reason) {
    CloseLink();
    ++generation_;
    linkUp_ = false;
    state_ = RoomClientState::disconnected;
    ResetRoom();
    if (listener_ != nullptr) listener_->OnDisconnected(reason);
}

void RoomClientBase::Poll() {
    Housekeep();
    if (endedLocally_) {
        const DisconnectReason reason = *endedLocally_;
        // Emptied before the callback, which may call Connect(): if that fails at once it stores a
        // new reason here, and a later reset would lose it.
        endedLocally_.reset();
        if (listener_ != nullptr) listener_->OnDisconnected(reason);
    }
    if (state_ == RoomClientState::disconnected) return;
    // The state stays connecting until the Welcome arrives, so this limit also covers a link that
    // came up but got no answer to its Hello.
    if (state_ == RoomClientState::connecting && Now() - connectStarted_ > connectTimeout) {
        EndConnection(DisconnectReason::connectFailed);
        return;
    }
    PumpLink();
    // A callback in the step before may have ended the connection. If it also connected again, the
    // state is connecting, and SendWaiting() sends nothing because linkUp_ is false.
    if (state_ == RoomClientState::disconnected) return;
    DeliverStreams();
    if (state_ == RoomClientState::disconnected) return;
    SendWaiting();
    FlushLink();
}

void RoomClientBase::LinkUp() {
    linkUp_ = true;
    Send(wire::Hello{gameVersion_, playerName_});
}

void RoomClientBase::LinkDown(DisconnectReason reason) {
    if (state_ == RoomClientState::disconnected) return;
    // A link that ended without giving a reason gets one from the state: connectFailed before the
    // Welcome, timedOut after it.
    if (reason == DisconnectReason::none) {
        reason = state_ == RoomClientState::connecting ? DisconnectReason::connectFailed
                                                       : DisconnectReason::timedOut;
    }
    EndConnection(reason);
}

void RoomClientBase::LinkMessage(Channel, std::span<const std::uint8_t> bytes) {
    if (state_ == RoomClientState::disconnected) return;
    auto message = wire::DecodeServiceMessage(bytes);
    if (!message) {
        Log::Warning("rooms: ignored a malformed message from the room service");
        return;
    }
    std::visit([this](const auto& m) { Handle(m); }, *message);
}

// --- requests ------------------------------------------------------------------------------------------

bool RoomClientBase::Send(const wire::ClientMessage& message, Channel channel) {
    if (!linkUp_) return false;
    encoded_.clear();
    wire::EncodeClient(message, encoded_);
    SendOnLink(channel, encoded_);
    lastSent_ = Now();
    return true;
}

bool RoomClientBase::SendJoin(const wire::ClientMessage& request) {
    // The state moves on as soon as the request is sent, so a second join before the answer
    // returns false.
    if (state_ != RoomClientState::lobby || !Send(request)) return false;
    state_ = RoomClientState::joining;
    return true;
}

bool RoomClientBase::JoinRandom(int maxPlayers) {
    return SendJoin(wire::JoinRandom{Seats(maxPlayers), false});
}

bool RoomClientBase::JoinRandomOrCreate(int maxPlayers) {
    return SendJoin(wire::JoinRandom{Seats(maxPlayers), true});
}

bool RoomClientBase::CreateRoom(std::string_view name, int maxPlayers) {
    return SendJoin(wire::CreateRoom{CleanName(name), Seats(maxPlayers)});
}

bool RoomClientBase::JoinRoom(std::string_view name) {
    std::string clean = CleanName(name);
    if (clean.empty()) return false;
    return SendJoin(wire::JoinRoom{std::move(clean)});
}

bool RoomClientBase::LeaveRoom() {
    // Leaving while a join is on its way is allowed: a RoomJoined that still arrives is then taken
    // in without callbacks, and RoomLeft brings the client back to the lobby.
    if (state_ != RoomClientState::inRoom && state_ != RoomClientState::joining) return false;
    if (!Send(wire::LeaveRoom{})) return false;
    state_ = RoomClientState::leaving;
    frameOutWaiting_ = false;
    statesOut_.clear();
    return true;
}

bool RoomClientBase::CloseRoom() {
    return state_ == RoomClientState::inRoom && Send(wire::CloseRoom{});
}

bool RoomClientBase::KickPlayer(ActorId actor) {
    return state_ == RoomClientState::inRoom && Send(wire::KickPlayer{actor});
}

bool RoomClientBase::RequestRoomList() {
    return IsConnected() && Send(wire::ListRooms{});
}

bool RoomClientBase::Rpc(std::string_view method, RpcTarget target, RoomValues args) {
    if (state_ != RoomClientState::inRoom || !IsIdentifier(method)) return false;
    if (!ValuesFit(args, limits::reliableMessageBytes - messageOverhead)) return false;
    return Send(wire::Rpc{target, std::string(method), std::move(args)});
}

bool RoomClientBase::SendFrame(std::span<const std::uint8_t> picture) {
    if (state_ != RoomClientState::inRoom || picture.empty() || picture.size() > maxFrameBytes_) return false;
    frameOut_.clear();  // keeps its capacity: a warm client sends pictures without allocating
    // Encoded now and not at the next Poll(), so the caller may reuse its picture buffer on
    // return.
    wire::EncodeClient(wire::Frame{noActor, picture}, frameOut_);
    frameOutWaiting_ = true;
    return true;
}

NetworkId RoomClientBase::Instantiate(std::string_view prefab, RoomValues data) {
    if (state_ != RoomClientState::inRoom || !IsIdentifier(prefab) || nextSerial_ == 0) return 0;
    if (!ValuesFit(data, limits::reliableMessageBytes - messageOverhead)) return 0;
    const NetworkId id = MakeNetworkId(actor_, nextSerial_++);  // wraps to 0 after the last: no more objects
    // Recorded before the service has answered, so the caller can use the id with
    // SendObjectState() or Destroy() right away. data is copied here because the next step moves
    // it away.
    objects_.push_back({id, actor_, std::string(prefab), data});
    Send(wire::Instantiate{id, std::string(prefab), std::move(data)});
    return id;
}

bool RoomClientBase::Destroy(NetworkId id) {
    const NetworkObject* object = FindObject(id);
    if (state_ != RoomClientState::inRoom || object == nullptr || object->owner != actor_) return false;
    // object points into objects_ and must not be used from here on. The waiting state goes too,
    // or it would be sent after the Destroy.
    std::erase_if(objects_, [&](const NetworkObject& o) { return o.id == id; });
    std::erase_if(statesOut_, [&](const PendingState& s) { return s.id == id; });
    return Send(wire::Destroy{id});
}

bool RoomClientBase::SendObjectState(NetworkId id, RoomValues items) {
    const NetworkObject* object = FindObject(id);
    if (state_ != RoomClientState::inRoom || object == nullptr || object->owner != actor_) return false;
    if (!ValuesFit(items, maxFrameBytes_)) return false;
    // One slot per object: a second update before the next Poll() overwrites the first. The slot
    // stays after sending, and fresh tells whether it holds something new.
    auto waiting =
        std::find_if(statesOut_.begin(), statesOut_.end(), [&](const PendingState& s) { return s.id == id; });
    if (waiting == statesOut_.end())
        waiting = statesOut_.insert(statesOut_.end(), PendingState{id, {}, false});
    waiting->items = std::move(items);
    waiting->fresh = true;
    return true;
}

void RoomClientBase::SendWaiting() {
    if (state_ == RoomClientState::inRoom) {
        if (frameOutWaiting_) {
            // frameOut_ is already encoded, so it bypasses Send() and lastSent_ has to be set by
            // hand.
            SendOnLink(Channel::frames, frameOut_);
            lastSent_ = Now();
            frameOutWaiting_ = false;
        }
        for (PendingState& state : statesOut_) {
            if (!state.fresh) continue;
            state.fresh = false;
            Send(wire::ObjectState{state.id, state.items}, Channel::objectState);
        }
    }
    // Checked last, so a picture or state sent just now makes the Ping unnecessary. It also runs
    // outside a room, as a player in the lobby may be silent for long.
    if (linkUp_ && Now() - lastSent_ >= keepAlive_) Send(wire::Ping{});
}

// --- what the service says -----------------------------------------------------------------------------

void RoomClientBase::Handle(const wire::Welcome& m) {
    if (state_ != RoomClientState::connecting) return;
    playerName_ = m.playerName;
    // Well within the service's idle limit, so a player waiting alone in a room is not dropped.
    const auto idle = std::chrono::milliseconds(m.idleTimeoutMs);
    // A third of the limit, but at least 50 ms: 30000 gives a Ping after 10 seconds without a
    // send, and 90 gives 50 ms and not 30. A limit of 0 gives 5 seconds.
    keepAlive_ = idle.count() > 0 ? std::max<Clock::duration>(idle / 3, std::chrono::milliseconds(50))
                                  : Clock::duration(std::chrono::seconds(5));
    // The service's figure cannot lift the limit above limits::packetBytes. SendFrame() and
    // SendObjectState() both check against the result.
    maxFrameBytes_ = std::min<std::size_t>(m.maxFrameBytes, limits::packetBytes);
    state_ = RoomClientState::lobby;
    if (listener_ != nullptr) listener_->OnConnected();
}

void RoomClientBase::Handle(const wire::Refused& m) {
    const bool joinRequest = m.request == RequestKind::createRoom || m.request == RequestKind::joinRoom ||
                             m.request == RequestKind::joinRandom;
    if (joinRequest) {
        // Read before the state changes: a refused join goes back to the lobby either way, but is
        // reported only if the player had not left meanwhile. The lobby is set before the
        // callback, so the listener can try another room from inside it.
        const bool wasJoining = state_ == RoomClientState::joining;
        if (wasJoining || state_ == RoomClientState::leaving) state_ = RoomClientState::lobby;
        if (!wasJoining || listener_ == nullptr) return;  // left before the answer came: nothing to report
        if (m.request == RequestKind::createRoom) listener_->OnCreateRoomFailed(m.reason);
        if (m.request == RequestKind::joinRoom) listener_->OnJoinRoomFailed(m.reason);
        if (m.request == RequestKind::joinRandom) listener_->OnRandomJoinFailed(m.reason);
        return;
    }
    // A leave that crossed a refused join on the way: already back in the lobby.
    if (m.request == RequestKind::leaveRoom && m.reason == Refusal::notInRoom) return;
    if (listener_ != nullptr) listener_->OnRequestRefused(m.request, m.reason, m.detail);
}

void RoomClientBase::Handle(const wire::RoomJoined& m) {
    if (state_ != RoomClientState::joining && state_ != RoomClientState::leaving) return;
    // Clears actor_ too, so it has to come before the fields are filled.
    ResetRoom();
    room_.name = m.name;
    room_.maxPlayers = m.maxPlayers;
    room_.open = m.open;
    room_.master = m.master;
    for (const wire::PlayerEntry& player : m.players)
        room_.players.push_back({player.actor, player.name});
    actor_ = m.you;
    if (state_ == RoomClientState::leaving) return;  // the leave is on its way; the room is not reported
    state_ = RoomClientState::inRoom;
    const std::uint64_t generation = generation_;
    if (m.created && listener_ != nullptr) listener_->OnCreatedRoom();
    // OnCreatedRoom() may have left the room or disconnected, and then OnJoinedRoom() must not
    // follow.
    if (generation_ == generation && state_ == RoomClientState::inRoom && listener_ != nullptr) {
        listener_->OnJoinedRoom();
    }
}

void RoomClientBase::Handle(const wire::RoomLeft& m) {
    if (state_ != RoomClientState::inRoom && state_ != RoomClientState::leaving) return;
    ResetRoom();
    state_ = RoomClientState::lobby;
    if (listener_ != nullptr) listener_->OnLeftRoom(m.reason);
}

void RoomClientBase::Handle(const wire::PlayerJoined& m) {
    // noActor means no room is known, so there is no list to add to. While leaving, the list is
    // still kept up to date and only the callback is withheld.
    if (actor_ == noActor) return;
    const RoomPlayer player{m.player.actor, m.player.name};
    room_.players.push_back(player);
    // Callbacks get copies: a callback may leave the room, which clears what this client knows of it.
    if (Reporting() && listener_ != nullptr) listener_->OnPlayerJoined(player);
}

void RoomClientBase::Handle(const wire::PlayerLeft& m) {
    const RoomPlayer* found = FindPlayer(m.actor);
    if (found == nullptr) return;
    // Copied, since found points into the list that the next step shrinks.
    const RoomPlayer gone = *found;
    std::erase_if(room_.players, [&](const RoomPlayer& p) { return p.actor == m.actor; });
    std::erase_if(objects_, [&](const NetworkObject& o) { return o.owner == m.actor; });
    const bool masterChanged = room_.master != m.master;
    room_.master = m.master;
    if (!Reporting() || listener_ == nullptr) return;
    const std::uint64_t generation = generation_;
    listener_->OnPlayerLeft(gone);
    // OnPlayerLeft() may have left the room or disconnected, so the new master is announced only
    // if the player is still in it.
    if (!masterChanged || generation_ != generation || !Reporting()) return;
    if (const RoomPlayer* master = FindPlayer(m.master)) listener_->OnMasterChanged(RoomPlayer(*master));
}

void RoomClientBase::Handle(const wire::RoomState& m) {
    if (actor_ != noActor) room_.open = m.open;
}

void RoomClientBase::Handle(const wire::RpcCall& m) {
    if (Reporting() && listener_ != nullptr) listener_->OnRpc(RpcEvent{m.sender, m.target, m.method, m.args});
}

void RoomClientBase::Handle(const wire::Instantiated& m) {
    // An id already known is skipped, so a repeated announcement neither adds a second entry nor
    // fires a second callback.
    if (actor_ == noActor || FindObject(m.id) != nullptr) return;
    const NetworkObject object{m.id, OwnerOf(m.id), m.prefab, m.data};
    objects_.push_back(object);
    if (Reporting() && listener_ != nullptr) listener_->OnInstantiated(object);
}

void RoomClientBase::Handle(const wire::Destroyed& m) {
    if (FindObject(m.id) == nullptr) return;
    std::erase_if(objects_, [&](const NetworkObject& o) { return o.id == m.id; });
    // States are delivered after the messages of a Poll, so one that came earlier would otherwise
    // reach the listener after OnDestroyed().
    for (PendingState& state : statesIn_) {
        if (state.id == m.id) state.fresh = false;
    }
    if (Reporting() && listener_ != nullptr) listener_->OnDestroyed(m.id);
}

void RoomClientBase::Handle(const wire::RoomList& m) {
    roomList_.clear();
    for (const wire::RoomListEntry& room : m.rooms) {
        roomList_.push_back({room.name, room.players, room.maxPlayers, room.open});
    }
    // ResetRoom() leaves roomList_ alone, so the span stays valid if the callback disconnects, and
    // the last list can still be read afterwards.
    if (listener_ != nullptr) listener_->OnRoomListUpdated(roomList_);
}

void RoomClientBase::Handle(const wire::ObjectState& m) {
    // States travel on their own channel, so one can arrive before its object's Instantiated or
    // after its Destroyed; it is then dropped.
    if (!Reporting() || FindObject(m.id) == nullptr) return;
    auto slot =
        std::find_if(statesIn_.begin(), statesIn_.end(), [&](const PendingState& s) { return s.id == m.id; });
    if (slot == statesIn_.end()) slot = statesIn_.insert(statesIn_.end(), PendingState{m.id, {}, false});
    slot->items = m.items;
    slot->fresh = true;
}

void RoomClientBase::Handle(const wire::Frame& m) {
    if (!Reporting() || m.picture.empty()) return;
    auto slot = std::find_if(framesIn_.begin(), framesIn_.end(),
                             [&](const PendingFrame& f) { return f.sender == m.sender; });
    if (slot == framesIn_.end()) slot = framesIn_.insert(framesIn_.end(), PendingFrame{m.sender, {}, false});
    // Copied because delivery waits until PumpLink() is done. Three pictures from one sender in
    // one pump leave only the third, while another sender's picture has its own slot.
    slot->picture.assign(m.picture.begin(), m.picture.end());
    slot->fresh = true;
}

// Pictures and object states go out last in a Poll and only the newest of each, so a slow frame of the
// game never works through a backlog of stale pictures. Entries are never removed here: a callback that
// leaves the room only marks them stale, so the bytes handed to a callback stay valid during it.
void RoomClientBase::DeliverStreams() {
    const std::uint64_t generation = generation_;
    // The conditions are tested again after each callback: leaving the room ends Reporting(), and
    // disconnecting changes generation_.
    for (std::size_t i = 0; i < framesIn_.size() && Reporting() && generation_ == generation; ++i) {
        if (!framesIn_[i].fresh) continue;
        framesIn_[i].fresh = false;
        if (listener_ != nullptr) listener_->OnFrame(framesIn_[i].sender, framesIn_[i].picture);
    }
    for (std::size_t i = 0; i < statesIn_.size() && Reporting() && generation_ == generation; ++i) {
        if (!statesIn_[i].fresh) continue;
        statesIn_[i].fresh = false;
        if (listener_ != nullptr) listener_->OnObjectState(statesIn_[i].id, statesIn_[i].items);
    }
}

// --- the room as this client knows it -----------------------------------------------------------------

void RoomClientBase::ResetRoom() {
    room_ = {};
    actor_ = noActor;
    objects_.clear();
    // Serials start again at 1 for each room; 0 is kept to mean that they are used up.
    nextSerial_ = 1;
    for (PendingFrame& frame : framesIn_)
        frame.fresh = false;
    for (PendingState& state : statesIn_)
        state.fresh = false;
    frameOutWaiting_ = false;
    statesOut_.clear();
}

bool RoomClientBase::IsMaster() const {
    return state_ == RoomClientState::inRoom && actor_ != noActor && room_.master == actor_;
}

std::vector<std::string> RoomClientBase::PlayerNames() const {
    std::vector<std::string> names;
    for (const RoomPlayer& player : room_.players)
        names.push_back(player.name);
    return names;
}

// The pointer goes into room_.players and is good only until that list changes, which a callback
// can cause.
const RoomPlayer* RoomClientBase::FindPlayer(ActorId actor) const {
    for (const RoomPlayer& player : room_.players) {
        if (player.actor == actor) return &player;
    }
    return nullptr;
}

NetworkObject* RoomClientBase::FindObject(NetworkId id) {
    for (NetworkObject& object : objects_) {
        if (object.id == id) return &object;
    }
    return nullptr;
}

}  // namespace qr::rooms
