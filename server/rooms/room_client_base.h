// Everything a room client does that does not depend on how bytes travel: the state of the connection
// and the room, the requests as wire messages, the service's messages turned into callbacks, only the
// newest picture and object state kept, and the keep-alive ping. A transport derives from it and supplies
// the link (ENet in enet_room_client.cpp, memory queues in loopback_room_hub.cpp).
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/rooms/room_client.h"
#include "server/rooms/room_wire.h"

namespace qr::rooms {

class RoomClientBase : public IRoomClient {
  public:
    using Clock = std::chrono::steady_clock;

    // How long a connect may take before it counts as failed.
    static constexpr auto connectTimeout = std::chrono::seconds(10);

    void SetListener(RoomListener* listener) override { listener_ = listener; }
    void Connect(std::string_view host, std::uint16_t port, std::string_view playerName,
                 std::string_view gameVersion) override;
    void Disconnect() override;

    bool JoinRandom(int maxPlayers) override;
    bool JoinRandomOrCreate(int maxPlayers) override;
    bool CreateRoom(std::string_view name, int maxPlayers) override;
    bool JoinRoom(std::string_view name) override;
    bool LeaveRoom() override;
    bool CloseRoom() override;
    bool KickPlayer(ActorId actor) override;
    bool RequestRoomList() override;
    bool Rpc(std::string_view method, RpcTarget target, RoomValues args) override;
    bool SendFrame(std::span<const std::uint8_t> picture) override;
    NetworkId Instantiate(std::string_view prefab, RoomValues data) override;
    bool Destroy(NetworkId id) override;
    bool SendObjectState(NetworkId id, RoomValues items) override;
    void Poll() override;

    RoomClientState State() const override { return state_; }
    bool IsMaster() const override;
    ActorId LocalActor() const override { return actor_; }
    const std::string& PlayerName() const override { return playerName_; }
    const RoomInfo& Room() const override { return room_; }
    std::vector<std::string> PlayerNames() const override;
    std::span<const NetworkObject> Objects() const override { return objects_; }
    std::span<const RoomSummary> RoomList() const override { return roomList_; }
    int PingMs() const override { return IsConnected() ? LinkRoundTripMs() : 0; }

  protected:
    RoomClientBase() = default;

    // --- what a transport supplies ---
    // Starts connecting; false when it cannot even start (bad address). Reports LinkUp or LinkDown later.
    virtual bool OpenLink(std::string_view host, std::uint16_t port) = 0;
    // Ends the link; no LinkDown is reported for it.
    virtual void CloseLink() = 0;
    virtual void SendOnLink(Channel channel, std::span<const std::uint8_t> message) = 0;
    // Reports what arrived through LinkUp, LinkMessage and LinkDown. Must stop reporting as soon as the
    // link generation changes (a callback disconnected or reconnected).
    virtual void PumpLink() = 0;
    // Sends what SendOnLink queued.
    virtual void FlushLink() {}
    virtual int LinkRoundTripMs() const = 0;
    // Called at the start of every Poll, connected or not (a closed link may still be saying goodbye).
    virtual void Housekeep() {}
    virtual Clock::time_point Now() const { return Clock::now(); }

    // --- what the transport reports, from PumpLink ---
    void LinkUp();
    void LinkMessage(Channel channel, std::span<const std::uint8_t> message);
    // `reason` is what the service sent with its disconnect, or none.
    void LinkDown(DisconnectReason reason);
    // Changes whenever the link is opened or closed.
    std::uint64_t LinkGeneration() const { return generation_; }

  private:
    struct PendingFrame {
        ActorId sender = noActor;
        std::vector<std::uint8_t> picture;  // kept between frames, so a warm client allocates nothing
        bool fresh = false;
    };
    struct PendingState {
        NetworkId id = 0;
        RoomValues items;
        bool fresh = false;
    };

    void Handle(const wire::Welcome& message);
    void Handle(const wire::Refused& message);
    void Handle(const wire::RoomJoined& message);
    void Handle(const wire::RoomLeft& message);
    void Handle(const wire::PlayerJoined& message);
    void Handle(const wire::PlayerLeft& message);
    void Handle(const wire::RoomState& message);
    void Handle(const wire::RpcCall& message);
    void Handle(const wire::Instantiated& message);
    void Handle(const wire::Destroyed& message);
    void Handle(const wire::RoomList& message);
    void Handle(const wire::ObjectState& message);
    void Handle(const wire::Frame& message);

    bool Send(const wire::ClientMessage& message, Channel channel = Channel::reliable);
    bool SendJoin(const wire::ClientMessage& request);
    void DeliverStreams();
    void SendWaiting();
    void ResetRoom();
    void EndConnection(DisconnectReason reason);
    // Room events are reported only while in the room (not after LeaveRoom).
    bool Reporting() const { return state_ == RoomClientState::inRoom; }
    const RoomPlayer* FindPlayer(ActorId actor) const;
    NetworkObject* FindObject(NetworkId id);

    RoomListener* listener_ = nullptr;
    RoomClientState state_ = RoomClientState::disconnected;
    std::uint64_t generation_ = 0;
    bool linkUp_ = false;
    Clock::time_point connectStarted_{};
    Clock::time_point lastSent_{};
    Clock::duration keepAlive_ = std::chrono::seconds(5);
    std::size_t maxFrameBytes_ = limits::frameBytes;
    std::optional<DisconnectReason> endedLocally_;  // reported from the next Poll

    std::string playerName_;
    std::string gameVersion_;
    ActorId actor_ = noActor;
    RoomInfo room_;
    std::vector<NetworkObject> objects_;
    std::vector<RoomSummary> roomList_;
    std::uint16_t nextSerial_ = 1;

    std::vector<PendingFrame> framesIn_;  // one per sender
    std::vector<PendingState> statesIn_;  // one per object
    std::vector<std::uint8_t> frameOut_;  // encoded, waiting for the next Poll
    bool frameOutWaiting_ = false;
    std::vector<PendingState> statesOut_;
    std::vector<std::uint8_t> encoded_;  // scratch
};

}  // namespace qr::rooms
