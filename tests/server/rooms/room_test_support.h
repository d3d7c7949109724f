// Helpers for the room tests: a listener that writes down every callback, a poll loop with a deadline,
// and a raw ENet peer that can send anything at all to a service (what a hostile or broken client would).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/rooms/room_client.h"
#include "server/rooms/room_wire.h"

struct _ENetHost;
struct _ENetPeer;

namespace qr::rooms::testing {

// Every callback as a short line ("joined", "rpc SendJoinRoom from 1", ...) plus the details tests check.
class RecordingListener : public RoomListener {
  public:
    struct Rpc {
        ActorId sender;
        std::string method;
        RoomValues args;
    };

    std::vector<std::string> events;
    std::vector<Rpc> rpcs;
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<ActorId> frameSenders;
    std::vector<NetworkObject> instantiated;
    std::vector<std::pair<NetworkId, RoomValues>> states;
    std::vector<RoomSummary> roomList;
    std::optional<DisconnectReason> disconnected;

    bool Saw(const std::string& event) const;
    std::size_t Count(const std::string& event) const;

    void OnConnected() override;
    void OnDisconnected(DisconnectReason reason) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom(LeaveReason reason) override;
    void OnCreateRoomFailed(Refusal reason) override;
    void OnJoinRoomFailed(Refusal reason) override;
    void OnRandomJoinFailed(Refusal reason) override;
    void OnPlayerJoined(const RoomPlayer& player) override;
    void OnPlayerLeft(const RoomPlayer& player) override;
    void OnMasterChanged(const RoomPlayer& player) override;
    void OnRoomListUpdated(std::span<const RoomSummary> rooms) override;
    void OnRpc(const RpcEvent& call) override;
    void OnRequestRefused(RequestKind request, Refusal reason, std::string_view detail) override;
    void OnInstantiated(const NetworkObject& object) override;
    void OnDestroyed(NetworkId id) override;
    void OnObjectState(NetworkId id, std::span<const RoomValue> items) override;
    void OnFrame(ActorId sender, std::span<const std::uint8_t> picture) override;
};

const char* Name(Refusal reason);
const char* Name(DisconnectReason reason);

// Polls the clients (and runs `between`, if given) until `done` holds or the time runs out.
bool PollUntil(std::initializer_list<IRoomClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A client with its own recording listener, connected to HOST:PORT once Connect is called.
struct TestPlayer {
    std::unique_ptr<IRoomClient> client;
    RecordingListener heard;

    explicit TestPlayer(std::unique_ptr<IRoomClient> made) : client(std::move(made)) {
        client->SetListener(&heard);
    }
    IRoomClient* operator->() { return client.get(); }
};

// A plain ENet connection that speaks whatever bytes it is given.
class RawPeer {
  public:
    // Connects (with the right token unless `token` says otherwise) and waits for the connection.
    RawPeer(std::uint16_t port, std::optional<std::uint32_t> token = std::nullopt, std::size_t channels = 3);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected_; }
    void Send(Channel channel, std::span<const std::uint8_t> bytes, bool reliable = true);
    void SendClient(const wire::ClientMessage& message, Channel channel = Channel::reliable);
    // Services the connection for a while; collects what the service says.
    void Pump(std::chrono::milliseconds time);
    // Pumps until the service hung up or the time ran out; the reason it gave, if it did.
    std::optional<DisconnectReason> WaitForDisconnect(std::chrono::milliseconds timeout);
    const std::vector<wire::ServiceMessage>& Heard() const { return heard_; }
    // The channel each heard message came on.
    const std::vector<Channel>& HeardOn() const { return heardOn_; }
    // Whether each heard message came as a reliable packet.
    const std::vector<bool>& HeardReliably() const { return heardReliably_; }
    // Says hello and waits for the welcome; false when none came.
    bool Greet(const std::string& name = "Raw");
    template <class Message>
    std::size_t CountHeard() const {
        std::size_t count = 0;
        for (const auto& message : heard_)
            count += std::holds_alternative<Message>(message) ? 1 : 0;
        return count;
    }

  private:
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::optional<DisconnectReason> disconnected_;
    std::vector<wire::ServiceMessage> heard_;
    std::vector<Channel> heardOn_;
    std::vector<bool> heardReliably_;
    std::vector<std::vector<std::uint8_t>> kept_;  // bytes the heard frames view
};

}  // namespace qr::rooms::testing
