/*
 * Decides which client the game gets and supplies the parts of the interface that depend on no
 * service. MakeMultiplayerClient asks the stored factory first and falls back on the offline
 * client, so its caller receives an object either way. The offline client holds nothing but a
 * listener and a pending failure: Connect sets the failure and the next Poll reports it, which
 * keeps the callback out of the request itself.
 */
#include "game/platform/multiplayer_client.h"

#include <utility>

namespace qr {
namespace {

// Created on first use, so a factory can be stored even while other static objects are still being
// built.
MultiplayerClientFactory& Factory() {
    static MultiplayerClientFactory factory;
    return factory;
}

// No service: a connect fails at the next poll; every room request is refused at once.
class OfflineMultiplayerClient final : public IMultiplayerClient {
  public:
    void SetListener(IMultiplayerListener* listener) override { listener_ = listener; }
    void Connect(std::string_view, std::string_view) override { failPending_ = true; }
    void Disconnect() override {}
    bool JoinRandomOrCreate(int) override { return false; }
    bool JoinRandom(int) override { return false; }
    bool CreateRoom(std::string_view, int) override { return false; }
    bool JoinRoom(std::string_view) override { return false; }
    bool LeaveRoom() override { return false; }
    bool CloseRoom() override { return false; }
    bool RequestRoomList() override { return false; }
    bool Rpc(std::string_view, MultiplayerTarget, std::vector<MultiplayerArg>) override { return false; }
    bool SendFrame(std::span<const std::uint8_t>) override { return false; }
    NetworkObjectId Instantiate(std::string_view) override { return 0; }
    bool Destroy(NetworkObjectId) override { return false; }
    void Poll() override {
        if (!failPending_) return;
        // Cleared before the callback: a listener that calls Connect again from OnDisconnected
        // sets it anew, and clearing afterwards would lose that attempt.
        failPending_ = false;
        if (listener_) listener_->OnDisconnected(MultiplayerDisconnect::connectFailed);
    }
    MultiplayerState State() const override { return MultiplayerState::disconnected; }
    bool IsMaster() const override { return false; }
    PlayerNumber LocalPlayer() const override { return 0; }
    PlayerNumber MasterPlayer() const override { return 0; }
    std::string RoomName() const override { return {}; }
    int RoomMaxPlayers() const override { return 0; }
    std::vector<MultiplayerPlayer> Players() const override { return {}; }
    std::vector<MultiplayerObject> Objects() const override { return {}; }
    std::vector<MultiplayerRoomRow> RoomList() const override { return {}; }
    int PingMs() const override { return 0; }

  private:
    IMultiplayerListener* listener_ = nullptr;
    bool failPending_ = false;
};

}  // namespace

// The pointer refers into args, so it is good only as long as the arguments of the call live.
const std::string* MultiplayerRpc::TextAt(std::size_t index) const {
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

const std::vector<std::uint8_t>* MultiplayerRpc::BytesAt(std::size_t index) const {
    return index < args.size() ? std::get_if<std::vector<std::uint8_t>>(&args[index]) : nullptr;
}

std::string IMultiplayerClient::NameOf(PlayerNumber number) const {
    // Players() returns a fresh vector, so the name is copied out; a reference to it would dangle.
    for (const MultiplayerPlayer& player : Players())
        if (player.number == number) return player.name;
    return {};
}

void SetMultiplayerClientFactory(MultiplayerClientFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<IMultiplayerClient> MakeMultiplayerClient() {
    if (const MultiplayerClientFactory& factory = Factory()) {
        // A factory may return null; that too ends in the offline client.
        if (std::unique_ptr<IMultiplayerClient> client = factory()) return client;
    }
    return MakeOfflineMultiplayerClient();
}

std::unique_ptr<IMultiplayerClient> MakeOfflineMultiplayerClient() {
    return std::make_unique<OfflineMultiplayerClient>();
}

}  // namespace qr
