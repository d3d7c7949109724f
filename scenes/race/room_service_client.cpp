/*
 * Adapts the rooms library's client to the game's IMultiplayerClient, in both directions. Requests
 * go to client_, and the library's callbacks arrive through the privately inherited RoomListener
 * and go on to the game's listener; the Convert overloads translate the types on the way. No room
 * state is cached: state, players, objects and rows are read from client_ at each query. The
 * factories at the end build the adapter, and ParseHostAndPort turns a text into the host and port
 * they take.
 */
#include "scenes/race/room_service_client.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/io/log.h"
#include "server/rooms/enet_room_client.h"
#include "server/rooms/room_client.h"

namespace qr {
namespace {

// Refusals without a counterpart in the game become other, so a value added to the library still
// converts without a change here.
MultiplayerRefusal Convert(rooms::Refusal refusal) {
    using R = rooms::Refusal;
    switch (refusal) {
        case R::none:
            return MultiplayerRefusal::none;
        case R::noRoomFound:
            return MultiplayerRefusal::noRoomFound;
        case R::roomFull:
            return MultiplayerRefusal::roomFull;
        case R::roomClosed:
            return MultiplayerRefusal::roomClosed;
        case R::roomNotFound:
            return MultiplayerRefusal::roomNotFound;
        case R::nameTaken:
            return MultiplayerRefusal::nameTaken;
        default:
            return MultiplayerRefusal::other;
    }
}

MultiplayerPlayer Convert(const rooms::RoomPlayer& player) {
    return {static_cast<PlayerNumber>(player.actor), player.name};
}

MultiplayerObject Convert(const rooms::NetworkObject& object) {
    return {object.id, static_cast<PlayerNumber>(object.owner), object.prefab};
}

rooms::RpcTarget Convert(MultiplayerTarget target) {
    switch (target) {
        case MultiplayerTarget::master:
            return rooms::RpcTarget::master;
        case MultiplayerTarget::all:
            return rooms::RpcTarget::all;
        // others leaves the switch for the return below, which also gives a value outside the enum
        // a defined result.
        case MultiplayerTarget::others:
            break;
    }
    return rooms::RpcTarget::others;
}

// Owns the library's client and is registered with it by address, so the object must stay where it
// was created: the unique_ptr member rules out copying, and the declared destructor suppresses the
// implicit move. Private inheritance keeps the callbacks out of reach of the adapter's users.
class RoomServiceClient final : public IMultiplayerClient, private rooms::RoomListener {
  public:
    // The client must not be null, since the body uses it at once; MakeRoomServiceClient checks
    // this first.
    RoomServiceClient(std::unique_ptr<rooms::IRoomClient> client, std::string host, std::uint16_t port)
        : client_(std::move(client)), host_(std::move(host)), port_(port) {
        // Goes through the member, because the parameter of the similar name has already been
        // moved from and is null.
        client_->SetListener(this);
    }
    // client_ is destroyed after this body has run. Clearing the listener first keeps a callback
    // raised during that destruction from reaching an adapter that is already being torn down.
    ~RoomServiceClient() override { client_->SetListener(nullptr); }

    // The listener is not owned. Null is allowed and makes the callbacks below drop their events.
    void SetListener(IMultiplayerListener* listener) override { listener_ = listener; }
    void Connect(std::string_view playerName, std::string_view gameVersion) override {
        client_->Connect(host_, port_, playerName, gameVersion);
    }
    void Disconnect() override { client_->Disconnect(); }
    bool JoinRandomOrCreate(int maxPlayers) override { return client_->JoinRandomOrCreate(maxPlayers); }
    bool JoinRandom(int maxPlayers) override { return client_->JoinRandom(maxPlayers); }
    bool CreateRoom(std::string_view name, int maxPlayers) override {
        return client_->CreateRoom(name, maxPlayers);
    }
    bool JoinRoom(std::string_view name) override { return client_->JoinRoom(name); }
    bool LeaveRoom() override { return client_->LeaveRoom(); }
    bool CloseRoom() override { return client_->CloseRoom(); }
    bool RequestRoomList() override { return client_->RequestRoomList(); }
    // Takes the arguments by value, so their texts and byte vectors can be moved into the
    // library's values instead of copied. Their order is kept.
    bool Rpc(std::string_view method, MultiplayerTarget target, std::vector<MultiplayerArg> args) override {
        rooms::RoomValues values;
        values.reserve(args.size());
        for (MultiplayerArg& arg : args) {
            // What is not a text must be a byte vector; std::get in the other branch throws
            // std::bad_variant_access for anything else.
            if (auto* text = std::get_if<std::string>(&arg))
                values.emplace_back(std::move(*text));
            else
                values.emplace_back(std::move(std::get<std::vector<std::uint8_t>>(arg)));
        }
        return client_->Rpc(method, Convert(target), std::move(values));
    }
    bool SendFrame(std::span<const std::uint8_t> picture) override { return client_->SendFrame(picture); }
    NetworkObjectId Instantiate(std::string_view prefab) override { return client_->Instantiate(prefab); }
    bool Destroy(NetworkObjectId id) override { return client_->Destroy(id); }
    void Poll() override { client_->Poll(); }

    MultiplayerState State() const override {
        using S = rooms::RoomClientState;
        switch (client_->State()) {
            case S::disconnected:
                return MultiplayerState::disconnected;
            case S::connecting:
                return MultiplayerState::connecting;
            case S::lobby:
                return MultiplayerState::lobby;
            case S::joining:
                return MultiplayerState::joining;
            case S::inRoom:
                return MultiplayerState::inRoom;
            case S::leaving:
                return MultiplayerState::leaving;
        }
        // Reached for a value outside the listed states, which then reads as disconnected.
        return MultiplayerState::disconnected;
    }
    bool IsMaster() const override { return client_->IsMaster(); }
    PlayerNumber LocalPlayer() const override { return client_->LocalActor(); }
    // Room() is read just while InRoom() holds. Outside a room these getters answer with neutral
    // values: 0 for the master, an empty name, 0 for the maximum and an empty player list.
    PlayerNumber MasterPlayer() const override { return client_->InRoom() ? client_->Room().master : 0; }
    std::string RoomName() const override { return client_->InRoom() ? client_->Room().name : std::string(); }
    int RoomMaxPlayers() const override { return client_->InRoom() ? client_->Room().maxPlayers : 0; }
    std::vector<MultiplayerPlayer> Players() const override {
        std::vector<MultiplayerPlayer> players;
        if (!client_->InRoom()) return players;
        for (const rooms::RoomPlayer& player : client_->Room().players)
            players.push_back(Convert(player));
        return players;
    }
    std::vector<MultiplayerObject> Objects() const override {
        std::vector<MultiplayerObject> objects;
        // Unlike Players(), this has no InRoom() check and returns whatever the library lists at
        // the moment.
        for (const rooms::NetworkObject& object : client_->Objects())
            objects.push_back(Convert(object));
        return objects;
    }
    std::vector<MultiplayerRoomRow> RoomList() const override {
        std::vector<MultiplayerRoomRow> rows;
        for (const rooms::RoomSummary& room : client_->RoomList())
            rows.push_back({room.name, room.players, room.maxPlayers, room.open});
        return rows;
    }
    int PingMs() const override { return client_->PingMs(); }

  private:
    // ---- rooms::RoomListener, passed on ----
    void OnConnected() override {
        if (listener_) listener_->OnConnected();
    }
    void OnDisconnected(rooms::DisconnectReason reason) override {
        using D = rooms::DisconnectReason;
        // lost is the fallback for reasons not named below. A version mismatch is reported as
        // connectFailed, so the game cannot tell it from an unreachable service.
        MultiplayerDisconnect why = MultiplayerDisconnect::lost;
        if (reason == D::clientLeft) why = MultiplayerDisconnect::clientLeft;
        if (reason == D::connectFailed || reason == D::versionMismatch)
            why = MultiplayerDisconnect::connectFailed;
        if (listener_) listener_->OnDisconnected(why);
    }
    void OnCreatedRoom() override {
        if (listener_) listener_->OnCreatedRoom();
    }
    void OnJoinedRoom() override {
        if (listener_) listener_->OnJoinedRoom();
    }
    void OnLeftRoom(rooms::LeaveReason reason) override {
        // The reason shrinks to one flag: true for a kick, false for all other ways of leaving.
        if (listener_) listener_->OnLeftRoom(reason == rooms::LeaveReason::kicked);
    }
    void OnCreateRoomFailed(rooms::Refusal reason) override {
        if (listener_) listener_->OnCreateRoomFailed(Convert(reason));
    }
    void OnJoinRoomFailed(rooms::Refusal reason) override {
        if (listener_) listener_->OnJoinRoomFailed(Convert(reason));
    }
    void OnRandomJoinFailed(rooms::Refusal reason) override {
        if (listener_) listener_->OnRandomJoinFailed(Convert(reason));
    }
    void OnPlayerJoined(const rooms::RoomPlayer& player) override {
        if (listener_) listener_->OnPlayerJoined(Convert(player));
    }
    void OnPlayerLeft(const rooms::RoomPlayer& player) override {
        if (listener_) listener_->OnPlayerLeft(Convert(player));
    }
    void OnMasterChanged(const rooms::RoomPlayer& player) override {
        if (listener_) listener_->OnMasterChanged(Convert(player));
    }
    // The rows are not passed on; a listener that wants them reads RoomList().
    void OnRoomListUpdated(std::span<const rooms::RoomSummary>) override {
        if (listener_) listener_->OnRoomListUpdated();
    }
    void OnRpc(const rooms::RpcEvent& call) override {
        // Without a listener the arguments need not be converted at all.
        if (!listener_) return;
        // Texts and bytes pass; a number where the game expects neither reads as an empty byte string,
        // which no handler takes for a text.
        args_.clear();
        // Each value yields exactly one entry, so positions stay aligned: text, number, bytes
        // arrives as text, empty bytes, bytes. Dropping the number would shift the bytes into its
        // place.
        for (const rooms::RoomValue& value : call.args) {
            if (const auto* text = std::get_if<std::string>(&value))
                args_.emplace_back(*text);
            else if (const auto* bytes = std::get_if<rooms::Bytes>(&value))
                args_.emplace_back(*bytes);
            else
                args_.emplace_back(std::vector<std::uint8_t>{});
        }
        MultiplayerRpc rpc;
        rpc.sender = call.sender;
        rpc.method = call.method;
        rpc.args = args_;
        listener_->OnRpc(rpc);
    }
    // The game's listener is not told of these refusals; they are logged. The detail is cut to 64
    // characters, and substr returns a shorter one whole.
    void OnRequestRefused(rooms::RequestKind, rooms::Refusal reason, std::string_view detail) override {
        Log::Warning("the room service refused a request (", static_cast<int>(reason),
                     "): ", detail.substr(0, 64));
    }
    void OnInstantiated(const rooms::NetworkObject& object) override {
        if (listener_) listener_->OnInstantiated(Convert(object));
    }
    void OnDestroyed(rooms::NetworkId id) override {
        if (listener_) listener_->OnDestroyed(id);
    }
    // The span is a view of memory this class does not own, so a listener that needs the picture
    // after the call has to copy it.
    void OnFrame(rooms::ActorId sender, std::span<const std::uint8_t> picture) override {
        if (listener_) listener_->OnFrame(sender, picture);
    }

    std::unique_ptr<rooms::IRoomClient> client_;
    std::string host_;
    std::uint16_t port_;
    IMultiplayerListener* listener_ = nullptr;
    // Working storage of OnRpc, kept as a member so that its capacity is reused from call to call.
    std::vector<MultiplayerArg> args_;
};

}  // namespace

// A null client gives a null result, which callers have to check. MakeEnetRoomServiceClient passes
// through here and behaves the same.
std::unique_ptr<IMultiplayerClient> MakeRoomServiceClient(std::unique_ptr<rooms::IRoomClient> client,
                                                          std::string host, std::uint16_t port) {
    if (!client) return nullptr;
    return std::make_unique<RoomServiceClient>(std::move(client), std::move(host), port);
}

std::unique_ptr<IMultiplayerClient> MakeEnetRoomServiceClient(std::string host, std::uint16_t port) {
    return MakeRoomServiceClient(rooms::MakeEnetRoomClient(), std::move(host), port);
}

std::optional<HostAndPort> ParseHostAndPort(std::string_view text) {
    HostAndPort out;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        // For "[::1]:7000" the bracket closes at index 4, so the host is the 3 characters from
        // index 1, "::1", and the port text starts at index 6.
        const std::size_t close = text.find(']');
        // The length test comes before the index: "[::1]" ends at its bracket, and reading text[5]
        // would be out of range. It also guarantees that substr(close + 2) cannot throw.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        out.host = std::string(text.substr(1, close - 1));
        portText = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        // A second colon is refused, because in "::1:7000" the end of the host would be ambiguous
        // without brackets.
        if (colon == std::string_view::npos || text.find(':') != colon) return std::nullopt;
        out.host = std::string(text.substr(0, colon));
        portText = text.substr(colon + 1);
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars skips no spaces and takes no plus sign, and it stops at the first non-digit, so
    // comparing end refuses "7000x".
    if (out.host.empty() || portText.empty() || error != std::errc{} ||
        end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    // The range test above makes this cast exact; 70000 would otherwise turn into 4464.
    out.port = static_cast<std::uint16_t>(port);
    return out;
}

}  // namespace qr
