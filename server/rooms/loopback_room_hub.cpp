/*
 * Joins clients to the service through in-memory queues. A client's send runs the service inside
 * the same call, and what the service answers lands in the inboxes of the peers it names, to be
 * drained when those clients pump their links. The hub's map points straight at the inboxes, so an
 * entry must go before its client does. Either side can remove it: Detach() for the client,
 * Disconnect() for the service.
 */
#include "server/rooms/loopback_room_hub.h"

#include "server/rooms/room_client_base.h"

namespace qr::rooms {

class LoopbackRoomHub::Client final : public RoomClientBase {
  public:
    explicit Client(LoopbackRoomHub& hub) : hub_(hub) {}
    // The hub holds a raw pointer to inbox_, so the link has to be closed before that member is
    // destroyed.
    ~Client() override { CloseLink(); }

  protected:
    bool OpenLink(std::string_view, std::uint16_t) override {
        inbox_.clear();
        peer_ = hub_.Attach(*this);
        return true;
    }
    void CloseLink() override {
        if (peer_ != 0) hub_.Detach(peer_);
        peer_ = 0;
        inbox_.clear();
    }
    void SendOnLink(Channel channel, std::span<const std::uint8_t> message) override {
        if (peer_ != 0) hub_.FromClient(peer_, channel, message);
    }
    void PumpLink() override {
        // A callback may disconnect, or even connect again, while this loop runs. The changed
        // generation ends it, so deliveries of the new link wait for the next pump.
        const std::uint64_t generation = LinkGeneration();
        while (!inbox_.empty() && LinkGeneration() == generation) {
            // Moved out first, because a callback that disconnects clears inbox_ while these bytes
            // are still in use.
            Delivery delivery = std::move(inbox_.front());
            inbox_.pop_front();
            switch (delivery.kind) {
                case Delivery::Kind::up:
                    LinkUp();
                    break;
                case Delivery::Kind::message:
                    LinkMessage(delivery.channel, delivery.bytes);
                    break;
                case Delivery::Kind::down:
                    peer_ = 0;  // the hub has forgotten this client already
                    LinkDown(delivery.reason);
                    break;
            }
        }
    }
    int LinkRoundTripMs() const override { return 1; }
    Clock::time_point Now() const override { return hub_.Now(); }

  private:
    friend class LoopbackRoomHub;
    LoopbackRoomHub& hub_;
    PeerId peer_ = 0;
    std::deque<Delivery> inbox_;
};

LoopbackRoomHub::LoopbackRoomHub(RoomServiceSettings settings)
    : service_(*this, std::move(settings)), now_(Clock::now()) {}

LoopbackRoomHub::~LoopbackRoomHub() = default;

std::unique_ptr<IRoomClient> LoopbackRoomHub::MakeClient() {
    return std::make_unique<Client>(*this);
}

void LoopbackRoomHub::AdvanceTime(Clock::duration step) {
    now_ += step;
    service_.Tick(now_);
}

PeerId LoopbackRoomHub::Attach(Client& client) {
    const PeerId peer = nextPeer_++;
    inboxes_[peer] = &client.inbox_;
    // Queued before the service hears of the peer, so the client sees the link up before any
    // message sent from OnConnect().
    client.inbox_.push_back({Delivery::Kind::up, Channel::reliable, {}, DisconnectReason::none});
    service_.OnConnect(peer, now_);
    return peer;
}

void LoopbackRoomHub::Detach(PeerId peer) {
    // After Disconnect() the entry is gone, so the service is not told about a peer it dropped
    // itself.
    if (inboxes_.erase(peer) > 0) service_.OnDisconnect(peer);
}

void LoopbackRoomHub::FromClient(PeerId peer, Channel channel, std::span<const std::uint8_t> message) {
    current_.assign(message.begin(), message.end());
    service_.OnMessage(peer, channel, current_, now_);
}

void LoopbackRoomHub::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> message) {
    const auto found = inboxes_.find(peer);
    if (found == inboxes_.end()) return;
    found->second->push_back(
        {Delivery::Kind::message, channel, {message.begin(), message.end()}, DisconnectReason::none});
}

void LoopbackRoomHub::Forward(PeerId peer, Channel channel) {
    Send(peer, channel, current_);
}

void LoopbackRoomHub::Disconnect(PeerId peer, DisconnectReason reason) {
    const auto found = inboxes_.find(peer);
    if (found == inboxes_.end()) return;
    // Goes behind the messages already queued, so the client handles those first.
    found->second->push_back({Delivery::Kind::down, Channel::reliable, {}, reason});
    inboxes_.erase(found);
}

}  // namespace qr::rooms
