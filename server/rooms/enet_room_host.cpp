#include "server/rooms/enet_room_host.h"

#include <enet/enet.h>

#include <algorithm>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/io/log.h"
#include "server/rooms/enet_setup.h"

namespace qr::rooms {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto tickInterval = std::chrono::milliseconds(100);

// Reliable on the reliable channel; the live streams go unreliable, large pictures in unreliable fragments
// (a picture with a lost fragment is simply not delivered, never resent).
enet_uint32 PacketFlags(Channel channel) {
    return channel == Channel::reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
}

PeerId IdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

struct EnetRoomHost::Impl final : RoomTransport {
    explicit Impl(const RoomHostSettings& settings)
        : service(*this, settings.service), batchWindow(settings.batchWindow) {}
    ~Impl() override {
        if (host != nullptr) enet_host_destroy(host);
    }

    void Send(PeerId id, Channel channel, std::span<const std::uint8_t> message) override {
        const auto found = peers.find(id);
        if (found == peers.end()) return;
        ENetPacket* packet = enet_packet_create(message.data(), message.size(), PacketFlags(channel));
        if (packet != nullptr &&
            enet_peer_send(found->second, static_cast<enet_uint8>(channel), packet) < 0) {
            enet_packet_destroy(packet);
        }
    }

    void Forward(PeerId id, Channel channel) override {
        const auto found = peers.find(id);
        if (found == peers.end() || current == nullptr) return;
        // ENet counts the references of a queued packet, so one received packet can go to several peers
        // and is freed once the last copy is out. Handle() frees it when nobody took it.
        current->flags = PacketFlags(channel);
        enet_peer_send(found->second, static_cast<enet_uint8>(channel), current);
    }

    void Disconnect(PeerId id, DisconnectReason reason) override {
        const auto found = peers.find(id);
        if (found == peers.end()) return;
        ENetPeer* peer = found->second;
        peers.erase(found);
        peer->data = nullptr;
        // At once: a dropped peer holds nothing more on the service. The notice carries the reason.
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(reason));
    }

    void Handle(ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                return Connected(event);
            case ENET_EVENT_TYPE_RECEIVE:
                return Received(event);
            case ENET_EVENT_TYPE_DISCONNECT:
                return Disconnected(event);
            case ENET_EVENT_TYPE_NONE:
                return;
        }
    }

    void Connected(ENetEvent& event) {
        ENetPeer* peer = event.peer;
        if (event.data != ConnectToken(protocolVersion) || peer->channelCount < channelCount) {
            enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectReason::versionMismatch));
            return;
        }
        const PeerId id = nextPeer++;
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        // The live pictures are few and small and already dropped when late; ENet's throttle would only
        // drop more of them on a jittery link, so it stays fully open.
        enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        peers[id] = peer;
        service.OnConnect(id, Clock::now());
    }

    void Received(ENetEvent& event) {
        ENetPacket* packet = event.packet;
        const PeerId id = IdOf(event.peer);
        if (id != 0 && event.channelID < channelCount) {
            current = packet;
            service.OnMessage(id, static_cast<Channel>(event.channelID), {packet->data, packet->dataLength},
                              Clock::now());
            current = nullptr;
        }
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Disconnected(ENetEvent& event) {
        const PeerId id = IdOf(event.peer);
        if (id == 0) return;  // turned away at connect, or dropped by the service already
        event.peer->data = nullptr;
        peers.erase(id);
        service.OnDisconnect(id);
    }

    ENetHost* host = nullptr;
    RoomService service;
    std::unordered_map<PeerId, ENetPeer*> peers;
    PeerId nextPeer = 1;
    ENetPacket* current = nullptr;  // the packet being handled, for Forward
    Clock::time_point nextTick{};
    std::chrono::microseconds batchWindow;
    bool busy = false;  // the last turn handled something: pace the next one
};

Result<std::unique_ptr<EnetRoomHost>> EnetRoomHost::Bind(std::string_view host, std::uint16_t port,
                                                         const RoomHostSettings& settings) {
    using R = Result<std::unique_ptr<EnetRoomHost>>;
    if (!EnsureEnet()) return R::Failure("ENet could not start");
    ENetAddress address{};
    const std::string name(host);
    if (enet_address_set_host_ip(&address, name.c_str()) != 0 &&
        enet_address_set_host(&address, name.c_str()) != 0) {
        return R::Failure("unknown listen address " + name);
    }
    address.port = port;

    auto impl = std::make_unique<Impl>(settings);
    const std::size_t peerCount =
        std::clamp<std::size_t>(settings.maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    impl->host = enet_host_create(&address, peerCount, channelCount, 0, 0);
    if (impl->host == nullptr) return R::Failure("cannot listen on " + name + ":" + std::to_string(port));
    impl->host->maximumPacketSize = limits::packetBytes;
    impl->host->maximumWaitingData = 4 * limits::packetBytes;
    impl->host->duplicatePeers =
        std::clamp<std::size_t>(settings.maxPeersPerAddress, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_RCVBUF, settings.socketBufferBytes);
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_SNDBUF, settings.socketBufferBytes);
    return std::unique_ptr<EnetRoomHost>(new EnetRoomHost(std::move(impl)));
}

EnetRoomHost::EnetRoomHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EnetRoomHost::~EnetRoomHost() = default;

std::uint16_t EnetRoomHost::Port() const {
    return impl_->host->address.port;
}

const RoomServiceStats& EnetRoomHost::Stats() const {
    return impl_->service.Stats();
}

void EnetRoomHost::Serve(std::chrono::milliseconds wait) {
    enet_uint32 timeout = static_cast<enet_uint32>(wait.count());
    if (impl_->busy) {
        std::this_thread::sleep_for(impl_->batchWindow);
        timeout = 0;
    }
    ENetEvent event;
    int got = enet_host_service(impl_->host, &event, timeout);
    impl_->busy = got > 0 && impl_->batchWindow.count() > 0;
    while (got > 0) {
        impl_->Handle(event);
        got = enet_host_check_events(impl_->host, &event);
    }
    if (got < 0) Log::Warning("rooms: the ENet host reported a socket error");
    const auto now = Clock::now();
    if (now >= impl_->nextTick) {
        impl_->service.Tick(now);
        impl_->nextTick = now + tickInterval;
    }
    enet_host_flush(impl_->host);
}

void EnetRoomHost::Shutdown() {
    impl_->service.DisconnectAll(DisconnectReason::serviceShutdown);
    enet_host_flush(impl_->host);
}

}  // namespace qr::rooms
