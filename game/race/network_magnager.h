// NetworkMagnager: the online race's room. One object in the main scene (Modules::scene.networkManager)
// holds the multiplayer client, polls it once a frame and handles what it reports: the room events, the
// eight race messages, the start handshake and the live pictures. It is the race-room service the runner
// reaches (a crash or a fall in a race leaves the room at once: that player loses, the other wins).
//
// Who wins: a run that ends in a race leaves the room at that moment, and that device's result is a loss;
// the other device hears that a player left while its race runs, and wins. A device that loses its
// connection to the service abandons the race (Modules::race.failNow, no result; its run goes on as an
// ordinary run), and the other device, still connected, hears that the player left and wins. Each device
// counts only its first result (the race panel).
//
// Every message is checked on arrival (RaceHandshake): who sent it, at which step, and whether it came
// before; the names shown are the ones the service holds for the players, not what a message claims.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "game/platform/multiplayer_client.h"
#include "game/race/race_handshake.h"
#include "game/state/race_room.h"

namespace qr {

class GameObject;
class SendViewEnemyNew;
class MessageFindOpponent;
namespace ui {
class Image;
}

class NetworkMagnager : public Component, public IRaceRoom, public IMultiplayerListener {
  public:
    static constexpr std::string_view kGameVersion = "v1.0";
    static constexpr int kMaxPlayers = 2;
    // The sprite the opponent's avatar is shown as while it is known.
    static constexpr std::string_view kEnemyAvatarSprite = "RaceEnemyAvatar";
    // An avatar is a small picture (128 x 128 at most); a bigger message is not one.
    static constexpr std::size_t kAvatarMaxBytes = std::size_t{16} * 1024;
    static constexpr int kAvatarMaxSide = 128;

    // ---- scene references ----
    Ref<GameObject> messageFindBox;                // the find-opponent dialog (MessageFindOpponent)
    std::string tranSyncServer = "PreSyncServer";  // the master's live-picture object (template name)
    std::string tranSyncClient = "PreSyncClient";  // the other player's live-picture object
    Ref<ui::Image> imageShowLive;                  // where the opponent's live picture is shown
    Ref<GameObject> cameraRender;                  // the camera object that draws the local view to send
    RenderTextureHandle renderTexture;             // what that camera draws into
    Ref<GameObject> messageRoom;                   // the lobby's room panel (MessageRoom), when there is one
    Ref<GameObject> messageNetwork;                // the room-list lobby (MessageNetwork), when there is one

    // ---- the race ----
    Ref<GameObject> syncWrite;  // this device's live-picture object
    Ref<GameObject> syncRead;   // the other player's live-picture object

    // Joins with the separator, none after the last; an empty list gives "".
    static std::string ImportDataArray(const std::vector<std::string>& listInput, std::string_view charSplit);
    // Splits at any character of charSplit, keeping empty pieces ("a;;b" gives "a", "", "b").
    static std::vector<std::string> ExportDataArray(std::string_view dataInput, std::string_view charSplit);

    // ---- operations ----
    // Connects to the service when not connected (the find-opponent dialog and the lobby open it).
    void ConnectIfNeeded();
    // The player name the last connection was made with.
    const std::string& ConnectedAs() const { return connectedName_; }
    void DisconectNetwork();
    // Leaves the room if in one.
    void CancelRoom();
    // The master's start: closes the room, makes its live-picture object and asks the other to do the same.
    // Only in a full room, once.
    void StartGame();
    void SyncAvatar();
    void KickPlayer();
    // IRaceRoom: back to no room (also when the room was left).
    void ResetRoom() override;
    // IRaceRoom: the local run of a race ended (a crash, a fall): the local player loses and leaves.
    void LeaveRoom() override;

    IMultiplayerClient& client() { return *client_; }
    const IMultiplayerClient& client() const { return *client_; }
    // Makes `client` the one this room speaks through (tests; the scene's client comes from
    // MakeMultiplayerClient()).
    void UseClient(std::unique_ptr<IMultiplayerClient> client);
    const RaceHandshake& handshake() const { return handshake_; }
    // The other player's name as the service holds it; empty outside a full room.
    std::string OpponentName() const;
    // Whether a race of this device is under way (from the start signal to its result).
    bool RaceRunning() const;

    // Who made the current room request, so the find-opponent dialog's closing leaves only its own room.
    enum class Requester { none, quickMatch, lobby };
    void SetRequester(Requester requester) { requester_ = requester; }
    Requester requester() const { return requester_; }

    // ---- engine hooks ----
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- IMultiplayerListener ----
    void OnConnected() override;
    void OnDisconnected(MultiplayerDisconnect reason) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom(bool kicked) override;
    void OnCreateRoomFailed(MultiplayerRefusal reason) override;
    void OnJoinRoomFailed(MultiplayerRefusal reason) override;
    void OnRandomJoinFailed(MultiplayerRefusal reason) override;
    void OnPlayerJoined(const MultiplayerPlayer& player) override;
    void OnPlayerLeft(const MultiplayerPlayer& player) override;
    void OnMasterChanged(const MultiplayerPlayer& player) override;
    void OnRoomListUpdated() override;
    void OnRpc(const MultiplayerRpc& call) override;
    void OnInstantiated(const MultiplayerObject& object) override;
    void OnDestroyed(NetworkObjectId id) override;
    void OnFrame(PlayerNumber sender, std::span<const std::uint8_t> picture) override;

  private:
    // The eight handlers, each after its message passed the checks.
    void AskJoinRoom(PlayerNumber sender);
    void SendJoinRoom(const std::string& dataServer);
    void SendKickPlayer(const std::string& namePlayKick);
    void SendSyncAvatar(const std::vector<std::uint8_t>& imageCode);
    void SendNullAvatar();
    void SendSyncServer();
    void SendSyncClient();
    void SendStartGame();

    MessageFindOpponent* findOpponent() const;
    void RefreshRoomPanel();
    void ShowLobbyMessage(std::string_view text);
    // The local copy of a network object (its template, named "<template>(Clone)").
    GameObject* MakeLocalObject(const MultiplayerObject& object);
    // Binds the other player's object of `prefab`, made by `owner`, as the reading side; null when none.
    GameObject* BindReader(std::string_view prefab, PlayerNumber owner);
    SendViewEnemyNew* StartWriter(std::string_view prefab);
    PlayerNumber OtherPlayer() const;
    void DestroySyncObjects();
    // The race ends with no result: the connection went.
    void AbandonRace();
    void ShowCamera(bool shown);

    struct LocalObject {
        NetworkObjectId id = 0;
        PlayerNumber owner = 0;
        std::string prefab;
        Ref<GameObject> object;
    };

    std::unique_ptr<IMultiplayerClient> client_;
    RaceHandshake handshake_;
    Requester requester_ = Requester::none;
    std::vector<LocalObject> objects_;
    NetworkObjectId writeId_ = 0;
    std::string connectedName_;
};

}  // namespace qr
