#include "server/rooms/enet_room_client.h"

#include <enet/enet.h>

#include <string>
#include <vector>

#include "server/rooms/enet_setup.h"
#include "server/rooms/room_client_base.h"

namespace qr::rooms {
namespace {

using Clock = std::chrono::steady_clock;

// How long a closed connection may take to say goodbye properly before it is cut.
constexpr auto goodbyeTime = std::chrono::seconds(2);

enet_uint32 PacketFlags(Channel channel) {
    return channel == Channel::reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
}

class EnetRoomClient final : public RoomClientBase {
  public:
    EnetRoomClient() { events_.reserve(64); }
    ~EnetRoomClient() override {
        if (peer_ != nullptr)
            enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::clientLeft));
        DestroyHost(host_);
        DestroyHost(closing_);
    }

  protected:
    bool OpenLink(std::string_view host, std::uint16_t port) override {
        if (!EnsureEnet()) return false;
        DestroyHost(host_);
        ENetAddress address{};
        const std::string name(host);
        if (enet_address_set_host_ip(&address, name.c_str()) != 0 &&
            enet_address_set_host(&address, name.c_str()) != 0) {
            return false;
        }
        address.port = port;
        host_ = enet_host_create(nullptr, 1, channelCount, 0, 0);
        if (host_ == nullptr) return false;
        peer_ = enet_host_connect(host_, &address, channelCount, ConnectToken(protocolVersion));
        if (peer_ == nullptr) {
            DestroyHost(host_);
            return false;
        }
        enet_host_flush(host_);
        return true;
    }

    void CloseLink() override {
        if (peer_ != nullptr && peer_->state == ENET_PEER_STATE_CONNECTED) {
            // A proper goodbye reaches the service reliably, so the other player hears at once that this one
            // left. The old host is kept and serviced by Poll until the service acknowledges or time is up.
            enet_peer_disconnect(peer_, static_cast<enet_uint32>(DisconnectReason::clientLeft));
            enet_host_flush(host_);
            DestroyHost(closing_);
            closing_ = host_;
            closingUntil_ = Clock::now() + goodbyeTime;
            host_ = nullptr;
        } else {
            DestroyHost(host_);
        }
        peer_ = nullptr;
    }

    void SendOnLink(Channel channel, std::span<const std::uint8_t> message) override {
        if (peer_ == nullptr) return;
        ENetPacket* packet = enet_packet_create(message.data(), message.size(), PacketFlags(channel));
        if (packet != nullptr && enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) < 0) {
            enet_packet_destroy(packet);
        }
    }

    void Housekeep() override { ServiceGoodbye(); }

    void PumpLink() override {
        if (host_ == nullptr) return;
        // Collect first, then report: a callback may close the link, which destroys the host. The packets
        // outlive it and are freed here either way.
        events_.clear();
        ENetEvent event;
        if (enet_host_service(host_, &event, 0) > 0) {
            do {
                events_.push_back(event);
            } while (enet_host_check_events(host_, &event) > 0);
        }
        const std::uint64_t generation = LinkGeneration();
        for (ENetEvent& e : events_) {
            const bool current = LinkGeneration() == generation;
            if (current && e.type == ENET_EVENT_TYPE_CONNECT) {
                // Same reasoning as the service: pictures are already few and dropped when late. (Only once
                // connected: ENet sends this setting to the other side as a command of the connection.)
                enet_peer_throttle_configure(peer_, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                LinkUp();
            }
            if (current && e.type == ENET_EVENT_TYPE_RECEIVE && e.channelID < channelCount) {
                LinkMessage(static_cast<Channel>(e.channelID), {e.packet->data, e.packet->dataLength});
            }
            if (current && e.type == ENET_EVENT_TYPE_DISCONNECT) {
                peer_ = nullptr;
                const bool known = e.data <= static_cast<enet_uint32>(DisconnectReason::connectFailed);
                LinkDown(known ? static_cast<DisconnectReason>(e.data) : DisconnectReason::none);
            }
            if (e.packet != nullptr) enet_packet_destroy(e.packet);
        }
        events_.clear();
    }

    void FlushLink() override {
        if (host_ != nullptr) enet_host_flush(host_);
    }

    int LinkRoundTripMs() const override {
        return peer_ != nullptr ? static_cast<int>(peer_->roundTripTime) : 0;
    }

  private:
    static void DestroyHost(ENetHost*& host) {
        if (host != nullptr) enet_host_destroy(host);
        host = nullptr;
    }

    // Drives the goodbye of a closed connection until the service confirms it or time is up.
    void ServiceGoodbye() {
        if (closing_ == nullptr) return;
        ENetEvent event;
        bool done = Clock::now() >= closingUntil_;
        while (!done && enet_host_service(closing_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) done = true;
        }
        if (done) DestroyHost(closing_);
    }

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    ENetHost* closing_ = nullptr;
    Clock::time_point closingUntil_{};
    std::vector<ENetEvent> events_;
};

}  // namespace

std::unique_ptr<IRoomClient> MakeEnetRoomClient() {
    return std::make_unique<EnetRoomClient>();
}

}  // namespace qr::rooms
