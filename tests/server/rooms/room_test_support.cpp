/*
 * Turns what a client or a service does into plain data that tests can compare. The listener's
 * callbacks append text lines to one list, which Saw and Count search, and copy the details into
 * typed fields beside it. Nothing arrives by itself: PollUntil drives whole clients, and
 * RawPeer::Pump drives a bare ENet connection. RawPeer's constructor, Greet and WaitForDisconnect
 * are all built on Pump, which decodes each packet and files the message, its channel and its
 * reliability at the same index of three lists.
 */
#include "tests/server/rooms/room_test_support.h"

#include <enet/enet.h>

#include <algorithm>
#include <thread>

#include "server/rooms/enet_setup.h"

namespace qr::rooms::testing {

// These words become part of the recorded lines, such as "join failed roomFull", and tests compare
// whole lines, so a changed spelling breaks them. The switch has no default, which lets compilers
// warn when a new reason has no case.
const char* Name(Refusal reason) {
    switch (reason) {
        case Refusal::none:
            return "none";
        case Refusal::noRoomFound:
            return "noRoomFound";
        case Refusal::roomFull:
            return "roomFull";
        case Refusal::roomClosed:
            return "roomClosed";
        case Refusal::roomNotFound:
            return "roomNotFound";
        case Refusal::nameTaken:
            return "nameTaken";
        case Refusal::notMaster:
            return "notMaster";
        case Refusal::notInRoom:
            return "notInRoom";
        case Refusal::alreadyInRoom:
            return "alreadyInRoom";
        case Refusal::notOwner:
            return "notOwner";
        case Refusal::badRequest:
            return "badRequest";
        case Refusal::serviceFull:
            return "serviceFull";
    }
    return "?";
}

const char* Name(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::none:
            return "none";
        case DisconnectReason::clientLeft:
            return "clientLeft";
        case DisconnectReason::serviceShutdown:
            return "serviceShutdown";
        case DisconnectReason::timedOut:
            return "timedOut";
        case DisconnectReason::idle:
            return "idle";
        case DisconnectReason::protocolError:
            return "protocolError";
        case DisconnectReason::flooding:
            return "flooding";
        case DisconnectReason::versionMismatch:
            return "versionMismatch";
        case DisconnectReason::connectFailed:
            return "connectFailed";
    }
    // Reached only by a value without a case, which is possible when a reason was cast from a
    // plain number.
    return "?";
}

// Only a whole line matches: "left" is found neither in "left kicked" nor in "player left Bo". The
// place in the list does not matter, so a test about order has to look at `events` itself.
bool RecordingListener::Saw(const std::string& event) const {
    return Count(event) > 0;
}
std::size_t RecordingListener::Count(const std::string& event) const {
    // std::count returns a signed number, hence the cast.
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
}

void RecordingListener::OnConnected() {
    events.push_back("connected");
}
void RecordingListener::OnDisconnected(DisconnectReason reason) {
    disconnected = reason;
    events.push_back(std::string("disconnected ") + Name(reason));
}
void RecordingListener::OnCreatedRoom() {
    events.push_back("created");
}
void RecordingListener::OnJoinedRoom() {
    events.push_back("joined");
}
void RecordingListener::OnLeftRoom(LeaveReason reason) {
    // Only a kick is told apart; every other reason gives the plain "left".
    events.push_back(reason == LeaveReason::kicked ? "left kicked" : "left");
}
void RecordingListener::OnCreateRoomFailed(Refusal reason) {
    events.push_back(std::string("create failed ") + Name(reason));
}
void RecordingListener::OnJoinRoomFailed(Refusal reason) {
    events.push_back(std::string("join failed ") + Name(reason));
}
void RecordingListener::OnRandomJoinFailed(Refusal reason) {
    events.push_back(std::string("random join failed ") + Name(reason));
}
void RecordingListener::OnPlayerJoined(const RoomPlayer& player) {
    events.push_back("player joined " + player.name);
}
void RecordingListener::OnPlayerLeft(const RoomPlayer& player) {
    events.push_back("player left " + player.name);
}
void RecordingListener::OnMasterChanged(const RoomPlayer& player) {
    events.push_back("master " + player.name);
}
void RecordingListener::OnRoomListUpdated(std::span<const RoomSummary> rooms) {
    // Replaces the list from the previous update. The span is only a view, so the rooms are
    // copied.
    roomList.assign(rooms.begin(), rooms.end());
    events.push_back("room list");
}
void RecordingListener::OnRpc(const RpcEvent& call) {
    // The name and arguments are copied so that they outlive the callback. The text line below has
    // the method only; sender and arguments have to be checked in `rpcs`.
    rpcs.push_back({call.sender, std::string(call.method), RoomValues(call.args.begin(), call.args.end())});
    events.push_back("rpc " + std::string(call.method));
}
void RecordingListener::OnRequestRefused(RequestKind, Refusal reason, std::string_view detail) {
    // The detail is set off by a space only when there is one: "refused notMaster SendStartGame",
    // but "refused notMaster" without it.
    events.push_back(std::string("refused ") + Name(reason) +
                     (detail.empty() ? "" : " " + std::string(detail)));
}
void RecordingListener::OnInstantiated(const NetworkObject& object) {
    instantiated.push_back(object);
    events.push_back("instantiated " + object.prefab);
}
void RecordingListener::OnDestroyed(NetworkId id) {
    events.push_back("destroyed " + std::to_string(id));
}
void RecordingListener::OnObjectState(NetworkId id, std::span<const RoomValue> items) {
    // Adds no line to `events`, so Saw() cannot find a state; tests look at `states`.
    states.emplace_back(id, RoomValues(items.begin(), items.end()));
}
void RecordingListener::OnFrame(ActorId sender, std::span<const std::uint8_t> picture) {
    // Pictures add no line to `events` either. The two lists grow together, so frameSenders[i]
    // sent frames[i].
    frames.emplace_back(picture.begin(), picture.end());
    frameSenders.push_back(sender);
}

bool PollUntil(std::initializer_list<IRoomClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Every client is polled before the first check, so even a timeout of zero gives one full
        // round.
        for (IRoomClient* client : clients)
            client->Poll();
        // Checked ahead of the deadline, so a condition that comes true in the last round still
        // counts as success.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Gives up the processor for a moment instead of spinning while other threads or the
        // network do their part.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

RawPeer::RawPeer(std::uint16_t port, std::optional<std::uint32_t> token, std::size_t channels) {
    // ENet has to be initialised before any of its hosts can be created.
    EnsureEnet();
    // Without an address the host only makes outgoing connections. It has room for one peer, and
    // the two zeros set no bandwidth limit.
    host_ = enet_host_create(nullptr, 1, channels, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // This only starts the handshake, with the token as its connect data. It goes forward only
    // while the host is serviced, so the loop below pumps until the service accepts, hangs up, or
    // three seconds pass. The constructor reports no failure; tests ask Connected().
    peer_ = enet_host_connect(host_, &address, channels, token.value_or(ConnectToken(protocolVersion)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!connected_ && !disconnected_ && std::chrono::steady_clock::now() < deadline)
        Pump(std::chrono::milliseconds(5));
}

RawPeer::~RawPeer() {
    // Tells the service at once and waits for no reply, since the host is destroyed right after. A
    // connection that has already ended has nobody left to tell.
    if (peer_ != nullptr && !disconnected_) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
}

void RawPeer::Send(Channel channel, std::span<const std::uint8_t> bytes, bool reliable) {
    // After a hang-up sending quietly does nothing, so a test may go on sending without checking
    // first.
    if (disconnected_) return;
    // ENet would send the fragments of a large packet reliably if it were only left unmarked; this
    // flag keeps them unreliable.
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    enet_peer_send(peer_, static_cast<enet_uint8>(channel),
                   enet_packet_create(bytes.data(), bytes.size(), flags));
    // Without the flush the packet would wait until the next time the host is serviced.
    enet_host_flush(host_);
}

void RawPeer::SendClient(const wire::ClientMessage& message, Channel channel) {
    // Only the reliable channel gets reliable packets; use Send() for any other combination.
    Send(channel, wire::EncodedClient(message), channel == Channel::reliable);
}

void RawPeer::Pump(std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    ENetEvent event;
    // The body runs at least once, so a time of zero still takes in what has arrived. The inner
    // loop waits up to a millisecond for each event and goes on until none comes. A disconnection
    // ends both loops early.
    do {
        while (!disconnected_ && enet_host_service(host_, &event, 1) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                disconnected_ = static_cast<DisconnectReason>(event.data);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // The bytes are copied first and decoded from the copy, because a decoded frame
                // views them and the packet is destroyed below. When kept_ grows, the inner
                // vectors are moved and their buffers stay in place, so earlier views hold.
                // Packets that do not decode are kept but not listed as heard.
                kept_.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                if (auto message = wire::DecodeServiceMessage(kept_.back())) {
                    // The three lists must grow together, since tests match a message with its
                    // channel and reliability by index.
                    heard_.push_back(std::move(*message));
                    heardOn_.push_back(static_cast<Channel>(event.channelID));
                    heardReliably_.push_back((event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0);
                }
                enet_packet_destroy(event.packet);
            }
        }
    } while (!disconnected_ && std::chrono::steady_clock::now() < deadline);
}

bool RawPeer::Greet(const std::string& name) {
    SendClient(wire::Hello{"v1.0", name});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Stops at the first welcome, at a hang-up, or after three seconds, so a refused greeting does
    // not cost the full wait.
    while (CountHeard<wire::Welcome>() == 0 && !disconnected_ &&
           std::chrono::steady_clock::now() < deadline) {
        Pump(std::chrono::milliseconds(5));
    }
    return CountHeard<wire::Welcome>() > 0;
}

std::optional<DisconnectReason> RawPeer::WaitForDisconnect(std::chrono::milliseconds timeout) {
    // Pump returns as soon as the service hangs up, so the timeout is only the longest wait. An
    // empty result means that the connection was still up.
    Pump(timeout);
    return disconnected_;
}

}  // namespace qr::rooms::testing
