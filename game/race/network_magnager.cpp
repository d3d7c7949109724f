/*
 * Joins the multiplayer client to the dialogs and the race. Update polls the client, whose events
 * come in through the On methods; OnRpc puts each message through the handshake before running the
 * method of its name. To start, the master creates its picture object and sends SendSyncServer;
 * the other player binds that object, creates its own and answers SendSyncClient; the master binds
 * it and sends SendStartGame to both. Pictures then leave through syncWrite and arrive through
 * syncRead until ResetRoom clears this shared state.
 */
#include "game/race/network_magnager.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/io/log.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/race/message_find_opponent.h"
#include "game/race/message_network.h"
#include "game/race/message_room.h"
#include "game/race/race_stats.h"
#include "game/race/run_effect_view_enemy.h"
#include "game/race/send_view_enemy_new.h"
#include "game/state/modules.h"
#include "game/state/race_screen.h"
#include "game/state/services.h"

namespace qr {
namespace {

// The lobby's quick messages, as the players have always read them.
constexpr std::string_view kRoomNameTaken = "Room name already exists, please enter another name!";
constexpr std::string_view kNoRoomFound = "No room is found at this time, please create a new room!";
constexpr std::string_view kRaceStarted = "The race was started in this room, please choose another room!";

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeSelf();
}

RunEffectViewEnemy* RacePanel() {
    GameObject* panel = Modules::scene.panelViewEnemy.Get();
    return panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
}

// Null both when the object is gone and when it lacks the component, so callers need one test for
// the two cases.
template <class T>
T* ComponentOn(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<T>() : nullptr;
}

// A picture as a sprite painter: nearest sample of the image over the sprite's square (y up).
ui::SpritePainter PaintPicture(const std::shared_ptr<const Image>& picture) {
    // The painter holds its own share of the picture, which therefore lives as long as the painter
    // does.
    return [picture](Vec2 p, float) {
        const Image& image = *picture;
        // The longer side spans -1 to 1 and the shorter is centred. For a 60 x 80 picture side is
        // 80: p.x = 0 gives column 30, and p.x = -1 gives -10, which the clamp turns into column
        // 0. Points beside the picture thus repeat its edge pixels. The y axis is flipped, so p.y
        // = 1 is row 0, the top.
        const float side = static_cast<float>(std::max(image.width, image.height));
        const float fx = (p.x * side * 0.5f + static_cast<float>(image.width) * 0.5f);
        const float fy = (static_cast<float>(image.height) * 0.5f - p.y * side * 0.5f);
        const int x = std::clamp(static_cast<int>(fx), 0, image.width - 1);
        const int y = std::clamp(static_cast<int>(fy), 0, image.height - 1);
        const std::uint8_t* px = image.Pixel(x, y);
        // Only a four-channel picture has px[3]; any other is drawn opaque.
        const float alpha = image.channels == 4 ? static_cast<float>(px[3]) / 255.0f : 1.0f;
        return Color(static_cast<float>(px[0]) / 255.0f, static_cast<float>(px[1]) / 255.0f,
                     static_cast<float>(px[2]) / 255.0f, alpha);
    };
}

}  // namespace

// ---- the two list helpers ----

std::string NetworkMagnager::ImportDataArray(const std::vector<std::string>& listInput,
                                             std::string_view charSplit) {
    // The separator goes between items only: "Ann" and "Bob" with ";" give "Ann;Bob", one item
    // stands alone, and an empty list gives an empty text.
    std::string out;
    for (std::size_t i = 0; i < listInput.size(); ++i) {
        if (i) out += charSplit;
        out += listInput[i];
    }
    return out;
}

std::vector<std::string> NetworkMagnager::ExportDataArray(std::string_view dataInput,
                                                          std::string_view charSplit) {
    // charSplit is a set of characters, each of which splits by itself. Empty pieces are kept:
    // "a;;b" with ";" gives "a", "" and "b", and an empty input gives one empty piece. With an
    // empty charSplit the whole input is one piece.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end =
            charSplit.empty() ? std::string_view::npos : dataInput.find_first_of(charSplit, start);
        pieces.emplace_back(dataInput.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        // At most the input's length, when the last character is a separator; substr allows that
        // and yields a last, empty piece.
        start = end + 1;
    }
    return pieces;
}

// ---- start-up and the frame ----

void NetworkMagnager::Awake() {
    // The dialogs' manager() methods find this component through this reference.
    Modules::scene.networkManager = gameObject();
    // A client handed to UseClient before this point is kept.
    if (!client_) UseClient(MakeMultiplayerClient());
}

void NetworkMagnager::UseClient(std::unique_ptr<IMultiplayerClient> client) {
    // The old client is detached before it is replaced, so it cannot call this listener while it
    // goes away.
    if (client_) client_->SetListener(nullptr);
    client_ = std::move(client);
    // A null client is replaced by the offline one, because the other methods use client_ without
    // testing it.
    if (!client_) client_ = MakeOfflineMultiplayerClient();
    client_->SetListener(this);
}

void NetworkMagnager::OnDestroy() {
    GameServices::Of(world()).Withdraw<IRaceRoom>(*this);
    if (client_) {
        // Detached before Disconnect, so the events of that disconnect do not reach an object that
        // is being destroyed.
        client_->SetListener(nullptr);
        client_->Disconnect();
    }
}

void NetworkMagnager::Update() {
    client_->Poll();
    // The service's send tick: the newest waiting live picture of this device, if any.
    if (SendViewEnemyNew* writer = ComponentOn<SendViewEnemyNew>(syncWrite)) {
        writer->currentPing = client_->PingMs();
        std::span<const std::uint8_t> frame;
        // At most one picture goes out per update, and only when TakeFrame hands one over.
        if (writer->TakeFrame(frame)) client_->SendFrame(frame);
    }
}

bool NetworkMagnager::RaceRunning() const {
    return Modules::run.startViewOnline;
}

// ---- operations ----

void NetworkMagnager::ConnectIfNeeded() {
    // Makes repeated calls harmless: the find-opponent dialog calls this on every tick that finds
    // the client disconnected.
    if (client_->State() != MultiplayerState::disconnected) return;
    // The name is kept as it was given to the service, since the profile's name can change while
    // the connection lasts.
    connectedName_ = Modules::profile.namePlayOnline;
    client_->Connect(connectedName_, kGameVersion);
}

void NetworkMagnager::DisconectNetwork() {
    client_->Disconnect();
}

void NetworkMagnager::CancelRoom() {
    const MultiplayerState state = client_->State();
    // A join still under way is cancelled too; otherwise the player would land in a room after
    // closing the dialog. In other states there is no room to leave.
    if (state == MultiplayerState::inRoom || state == MultiplayerState::joining) client_->LeaveRoom();
}

void NetworkMagnager::StartGame() {
    // The countdown ends on both devices and both call this; the master test lets only one of them
    // go on.
    if (!client_->InRoom() || !client_->IsMaster() || client_->PlayerCount() != kMaxPlayers) return;
    if (!handshake_.beforeStart()) return;  // once per room
    client_->CloseRoom();
    // The object must exist before the message goes: on receiving SendSyncServer, the other player
    // looks for it at once in BindReader.
    StartWriter(tranSyncServer);
    // The handshake moves on only when the client took the message.
    if (client_->Rpc("SendSyncServer", MultiplayerTarget::others, {}))
        handshake_.Sent(RaceMessage::SendSyncServer);
}

void NetworkMagnager::SyncAvatar() {
    // Sends the player's own picture, cut from the atlas and encoded as JPEG. Each step that
    // cannot go on (no sprite name, sprite not found, failed crop or encoding, more than
    // kAvatarMaxBytes) falls through to SendNullAvatar, so one message is sent either way.
    const std::string& sprite = Modules::social.fbMyAvatar;
    ui::SpriteAtlas& atlas = world().System<ui::UiSystem>().sprites();
    // The own picture as the atlas holds it; an atlas about to be packed again has no picture to read yet
    // (packing it here would move the sprites under the canvas's feet).
    if (!sprite.empty() && !atlas.changed()) {
        const Image& packed = atlas.Pack(1);
        if (const ui::Sprite* s = atlas.Find(std::string_view(sprite))) {
            auto picture = Crop(packed, s->x, s->y, s->width, s->height);
            if (picture) {
                if (auto jpeg = EncodeJpeg(picture.Value()); jpeg && jpeg.Value().size() <= kAvatarMaxBytes) {
                    client_->Rpc("SendSyncAvatar", MultiplayerTarget::others, {std::move(jpeg.Value())});
                    // Without this return the null avatar would follow and clear the picture just
                    // sent.
                    return;
                }
            }
        }
    }
    client_->Rpc("SendNullAvatar", MultiplayerTarget::others, {});
}

void NetworkMagnager::KickPlayer() {
    const std::vector<std::string>& names = Modules::race.listNamePlayer;
    // Kicking is the master's alone, needs a second player and ends once the start handshake has
    // begun. names[1] is the other player, as the list has the master first.
    if (names.size() < 2 || !client_->IsMaster() || !handshake_.beforeStart()) return;
    client_->Rpc("SendKickPlayer", MultiplayerTarget::others, {names[1]});
}

void NetworkMagnager::LeaveRoom() {
    // The local run of the race ended: that is the loss, at this moment, whatever comes later.
    if (RaceRunning())
        if (RunEffectViewEnemy* panel = RacePanel()) panel->StartView(false);
    CancelRoom();
    // While the client is still in the room or leaving it, the reset comes with OnLeftRoom. Here
    // there is no room whose leaving could be reported, so the reset is done directly.
    if (!client_->InRoom() && client_->State() != MultiplayerState::leaving) ResetRoom();
}

void NetworkMagnager::ResetRoom() {
    // Reached from OnLeftRoom, OnDisconnected and LeaveRoom, so it may run twice for one room or
    // with no room at all. The second pass finds the lists empty and the ids zero.
    DestroySyncObjects();
    ShowCamera(false);
    Modules::race.listNamePlayer.clear();
    // A race still running when its room goes ends as this player's loss, provided its view is on
    // screen.
    if (RaceRunning() && IsShown(Modules::scene.panelViewEnemy))
        if (RunEffectViewEnemy* panel = RacePanel()) panel->StartView(false);
    // The screen is asked for only if one is registered, as a room can also go when there is none.
    if (GameServices::Of(world()).Has<IRaceScreen>()) Modules::Service<IRaceScreen>().EnablePauseButton();
    if (MessageFindOpponent* dialog = findOpponent()) dialog->HideBox();
    if (MessageRoom* room = ComponentOn<MessageRoom>(messageRoom)) room->HideBox();
    // Lets the next room start a race: beforeStart() is what StartGame and KickPlayer test.
    handshake_.Reset();
    requester_ = Requester::none;
}

void NetworkMagnager::AbandonRace() {
    if (!RaceRunning()) return;
    RunEffectViewEnemy* panel = RacePanel();
    if (panel && panel->statusRun) return;  // the result was given before the connection went
    if (panel) panel->statusRun = true;     // and no other comes for this race
    // The loss is entered and saved here directly, without going through the panel's StartView.
    // Setting statusRun above marks the result as given, so a second call cannot count the same
    // race again.
    Modules::race.failNow += 1;
    Modules::Save(Modules::race.failNow);
    ++RaceStats::counters.abandoned;
    Modules::run.startViewOnline = false;
    Show(Modules::scene.panelViewEnemy, false);
    Log::Info("race abandoned: the connection to the room service went");
}

// ---- the room events ----

void NetworkMagnager::OnConnected() {
    Log::Debug("connected to the room service");
    if (MessageNetwork* lobby = ComponentOn<MessageNetwork>(messageNetwork)) lobby->OnConnected();
}

void NetworkMagnager::OnDisconnected(MultiplayerDisconnect reason) {
    Log::Debug("dis photon");
    // Never connected: no room to reset; an open search keeps trying (MessageFindOpponent::CheckRooms).
    if (reason == MultiplayerDisconnect::connectFailed) return;
    // AbandonRace must come before ResetRoom: it clears startViewOnline, so the reset does not
    // also pass the race to StartView. A disconnect this device asked for skips it and leaves a
    // running race to ResetRoom.
    if (reason != MultiplayerDisconnect::clientLeft) AbandonRace();
    ResetRoom();
}

void NetworkMagnager::OnCreatedRoom() {
    Log::Debug("cretate");
    MessageFindOpponent* dialog = findOpponent();
    // The dialog was closed while the service was still making the room. Staying would keep the
    // player waiting in a room with no dialog to show it.
    if (requester_ == Requester::quickMatch && dialog && dialog->isClose) {
        client_->LeaveRoom();
        return;
    }
    // The creator is the master, so the list starts with this device's own name.
    Modules::race.listNamePlayer = {client_->NameOf(client_->LocalPlayer())};
    RefreshRoomPanel();
}

void NetworkMagnager::OnJoinedRoom() {
    Log::Debug("join room");
    // The joining player's list is filled by the master's answer, SendJoinRoom; until then the
    // panel shows what the list held.
    if (!client_->IsMaster())
        client_->Rpc("AskJoinRoom", MultiplayerTarget::master, {Modules::profile.namePlayOnline});
    // A room asked for from the lobby replaces it with the room panel. A quick match keeps its own
    // dialog, which notices the room on its next tick.
    if (requester_ == Requester::lobby) {
        if (MessageNetwork* lobby = ComponentOn<MessageNetwork>(messageNetwork)) lobby->ButtonCloseBox();
        if (MessageRoom* room = ComponentOn<MessageRoom>(messageRoom)) room->CallStart();
    }
    RefreshRoomPanel();
}

void NetworkMagnager::OnLeftRoom(bool) {
    Log::Debug("left room");
    ResetRoom();
}

void NetworkMagnager::OnCreateRoomFailed(MultiplayerRefusal reason) {
    requester_ = Requester::none;
    // Every refusal other than a taken name shows the no-room text.
    ShowLobbyMessage(reason == MultiplayerRefusal::nameTaken ? kRoomNameTaken : kNoRoomFound);
}

void NetworkMagnager::OnJoinRoomFailed(MultiplayerRefusal reason) {
    requester_ = Requester::none;
    // A full room gets the same text as a closed one, since the players are told of a started race
    // in both cases.
    const bool started = reason == MultiplayerRefusal::roomClosed || reason == MultiplayerRefusal::roomFull;
    ShowLobbyMessage(started ? kRaceStarted : kNoRoomFound);
}

void NetworkMagnager::OnRandomJoinFailed(MultiplayerRefusal reason) {
    // Only a request from the lobby shows a message; in a quick match the dialog answers the
    // failure by creating a room.
    if (requester_ == Requester::lobby) {
        requester_ = Requester::none;
        ShowLobbyMessage(kNoRoomFound);
        return;
    }
    if (MessageFindOpponent* dialog = findOpponent()) dialog->OnRandomJoinFailed(reason);
}

void NetworkMagnager::OnPlayerJoined(const MultiplayerPlayer&) {
    RefreshRoomPanel();
}

void NetworkMagnager::OnPlayerLeft(const MultiplayerPlayer&) {
    Log::Debug("dis room");
    // The win is given before the room is left. In the other order, ResetRoom could find the race
    // still running and pass it to StartView as a loss.
    if (RaceRunning())
        if (RunEffectViewEnemy* panel = RacePanel()) panel->StartView(true);
    CancelRoom();
}

void NetworkMagnager::OnMasterChanged(const MultiplayerPlayer&) {}

void NetworkMagnager::OnRoomListUpdated() {
    if (MessageNetwork* lobby = ComponentOn<MessageNetwork>(messageNetwork)) lobby->UpdateRooms();
}

// ---- the race messages ----

void NetworkMagnager::OnRpc(const MultiplayerRpc& call) {
    // A message passes three tests in turn: it has a known name, the handshake accepts it from
    // this sender at this stage, and a start does not come during a run. The first one that fails
    // sets the reason for the log, and nothing is run.
    RaceMessage message{};
    std::string_view why;
    bool taken = ParseRaceMessage(call.method, message);
    if (!taken) why = "not a race message";
    if (taken) {
        RaceHandshake::Roles roles;
        roles.local = client_->LocalPlayer();
        roles.master = client_->MasterPlayer();
        // The client having a name for a number is the sign that the player is in the room; this
        // device's own number passes without one.
        roles.senderInRoom = call.sender == roles.local || !client_->NameOf(call.sender).empty();
        taken = handshake_.Accept(message, call.sender, roles, why);
    }
    // A start mid-run would start a second run over the first.
    if (taken && message == RaceMessage::SendStartGame && Modules::run.statusGame != StatusGame::menu) {
        taken = false;
        why = "a run is under way";
    }
    if (!taken) {
        ++RaceStats::counters.messagesRefused;
        // The method name comes from the network, so the log takes no more than 32 characters of
        // it.
        Log::Warning("race message \"", call.method.substr(0, 32), "\" from player ", call.sender,
                     " not taken: ", why);
        return;
    }
    switch (message) {
        case RaceMessage::AskJoinRoom:
            AskJoinRoom(call.sender);
            break;
        case RaceMessage::SendJoinRoom:
            // A list or a kick that carries no text is dropped without effect, while an avatar
            // message without bytes counts as having no avatar.
            if (const std::string* data = call.TextAt(0)) SendJoinRoom(*data);
            break;
        case RaceMessage::SendKickPlayer:
            if (const std::string* name = call.TextAt(0)) SendKickPlayer(*name);
            break;
        case RaceMessage::SendSyncAvatar:
            if (const std::vector<std::uint8_t>* code = call.BytesAt(0))
                SendSyncAvatar(*code);
            else
                SendNullAvatar();
            break;
        case RaceMessage::SendNullAvatar:
            SendNullAvatar();
            break;
        case RaceMessage::SendSyncServer:
            SendSyncServer();
            break;
        case RaceMessage::SendSyncClient:
            SendSyncClient();
            break;
        case RaceMessage::SendStartGame:
            SendStartGame();
            break;
    }
}

void NetworkMagnager::AskJoinRoom(PlayerNumber sender) {
    // The service's name for the sender, not the one the message claims.
    std::vector<std::string>& names = Modules::race.listNamePlayer;
    // The master's own name goes in first, since the room panel and KickPlayer rely on that order.
    // With "Ann" as master and "Bob" joining, the text sent is "Ann;Bob".
    if (names.empty()) names.push_back(client_->NameOf(client_->LocalPlayer()));
    names.push_back(client_->NameOf(sender));
    client_->Rpc("SendJoinRoom", MultiplayerTarget::others, {ImportDataArray(names, ";")});
    RefreshRoomPanel();
}

void NetworkMagnager::SendJoinRoom(const std::string& dataServer) {
    // The master's list, checked against the room the service reports: the master first, then the others.
    std::vector<std::string> names{client_->NameOf(client_->MasterPlayer())};
    for (const MultiplayerPlayer& player : client_->Players())
        if (player.number != client_->MasterPlayer()) names.push_back(player.name);
    if (ExportDataArray(dataServer, ";") != names)
        Log::Debug("the master's player list differs from the room's; showing the room's");
    Modules::race.listNamePlayer = std::move(names);
    RefreshRoomPanel();
}

void NetworkMagnager::SendKickPlayer(const std::string& namePlayKick) {
    // The message goes to the others in the room, and only the player it names leaves, by his own
    // device's action.
    if (namePlayKick == client_->NameOf(client_->LocalPlayer())) CancelRoom();
}

void NetworkMagnager::SendSyncAvatar(const std::vector<std::uint8_t>& imageCode) {
    // Cleared first, so a picture that is empty, too large or unreadable leaves the opponent with
    // the null-avatar icon and not an earlier picture.
    Modules::social.fbEnemyAvatar.clear();
    if (!imageCode.empty() && imageCode.size() <= kAvatarMaxBytes) {
        ImageLimits limits;
        limits.maxWidth = limits.maxHeight = kAvatarMaxSide;
        // Four bytes for each pixel of the largest square allowed; a side of 100, for example,
        // would allow 40000 bytes.
        limits.maxBytes = static_cast<std::size_t>(kAvatarMaxSide) * kAvatarMaxSide * 4;
        auto picture = DecodeImage(imageCode, limits);
        if (picture) {
            // The size is read before the next line moves the picture away.
            const int w = picture.Value().width, h = picture.Value().height;
            auto shared = std::make_shared<const Image>(std::move(picture.Value()));
            world().System<ui::UiSystem>().sprites().Register(std::string(kEnemyAvatarSprite), w, h,
                                                              PaintPicture(shared));
            Modules::social.fbEnemyAvatar = std::string(kEnemyAvatarSprite);
        } else {
            Log::Warning("the opponent's avatar is not shown: ", picture.Error());
        }
    }
    // Runs whatever the outcome, so the dialog also shows a cleared avatar.
    if (MessageFindOpponent* dialog = findOpponent()) dialog->UpdateAvatarEnemy();
}

void NetworkMagnager::SendNullAvatar() {
    Modules::social.fbEnemyAvatar.clear();
    if (MessageFindOpponent* dialog = findOpponent()) dialog->UpdateAvatarEnemy();
}

void NetworkMagnager::SendSyncServer() {
    // Runs on the player who is not the master. His own writer is created before the answer goes,
    // because the master looks for that object as soon as SendSyncClient arrives.
    BindReader(tranSyncServer, client_->MasterPlayer());
    StartWriter(tranSyncClient);
    client_->Rpc("SendSyncClient", MultiplayerTarget::master, {});
}

void NetworkMagnager::SendSyncClient() {
    // The result is not tested: without the opponent's picture object the race still starts, only
    // with no live picture.
    BindReader(tranSyncClient, OtherPlayer());
    // Sent to all, the master included, so both devices start the race through the same
    // SendStartGame method.
    if (client_->Rpc("SendStartGame", MultiplayerTarget::all, {}))
        handshake_.Sent(RaceMessage::SendStartGame);
}

void NetworkMagnager::SendStartGame() {
    ShowCamera(true);
    // Set before the panel and the screen start, so RaceRunning() is already true for whatever
    // they call.
    Modules::run.startViewOnline = true;
    if (RunEffectViewEnemy* panel = RacePanel()) panel->BeginRace();
    ++RaceStats::counters.racesStarted;
    Modules::Service<IRaceScreen>().StartRaceRun();
    // Hiding the dialog also cancels its timed calls, so no countdown goes on into the race.
    if (MessageFindOpponent* dialog = findOpponent()) dialog->HideBox();
    if (MessageRoom* room = ComponentOn<MessageRoom>(messageRoom)) room->HideBox();
}

// ---- the network objects and the live picture ----

void NetworkMagnager::OnInstantiated(const MultiplayerObject& object) {
    // Only the two live-picture objects, each from the player whose it is, once.
    const bool serverObject = object.prefab == tranSyncServer && object.owner == client_->MasterPlayer();
    const bool clientObject = object.prefab == tranSyncClient && object.owner != client_->MasterPlayer();
    // An object is known by its id, or by having the same prefab and owner as one already held, so
    // a second object under a new id is refused as well.
    const bool known = std::any_of(objects_.begin(), objects_.end(), [&](const LocalObject& o) {
        return o.id == object.id || (o.prefab == object.prefab && o.owner == object.owner);
    });
    // This device's own objects are refused here because StartWriter makes them itself.
    if ((!serverObject && !clientObject) || known || object.owner == client_->LocalPlayer()) {
        Log::Warning("network object \"", object.prefab.substr(0, 32), "\" of player ", object.owner,
                     " not made here");
        return;
    }
    MakeLocalObject(object);
}

void NetworkMagnager::OnDestroyed(NetworkObjectId id) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->id != id) continue;
        if (GameObject* o = it->object.Get()) world().Destroy(o);
        // The erase invalidates the iterator, so the loop must end here.
        objects_.erase(it);
        return;
    }
}

void NetworkMagnager::OnFrame(PlayerNumber sender, std::span<const std::uint8_t> picture) {
    for (const LocalObject& o : objects_) {
        // A picture is used only when its sender owns the object bound as syncRead. Before
        // BindReader has run, pictures match no object and are dropped.
        if (o.owner != sender || o.object != syncRead) continue;
        // The panel hears of a live frame only when the reader took the picture, so a refused one
        // does not count.
        if (SendViewEnemyNew* reader = ComponentOn<SendViewEnemyNew>(o.object);
            reader && reader->ReceiveFrame(picture))
            if (RunEffectViewEnemy* panel = RacePanel()) panel->OnLiveFrame();
        return;
    }
}

GameObject* NetworkMagnager::MakeLocalObject(const MultiplayerObject& object) {
    GameObject* made = world().Instantiate(object.prefab, transform());
    if (!made) {
        Log::Warning("no template \"", object.prefab, "\" for a network object");
        return nullptr;
    }
    made->SetName(object.prefab + "(Clone)");
    // Every object made here is entered in objects_, the list by which OnFrame, BindReader,
    // OnDestroyed and DestroySyncObjects find it. The Ref is tested at each use, as the object may
    // be gone by then.
    objects_.push_back({object.id, object.owner, object.prefab, Ref<GameObject>(made)});
    return made;
}

GameObject* NetworkMagnager::BindReader(std::string_view prefab, PlayerNumber owner) {
    for (const LocalObject& o : objects_) {
        // Prefab and owner must both match, and an object of this device is never bound, so a
        // player cannot be shown his own picture as the opponent's.
        if (o.prefab != prefab || o.owner != owner || o.owner == client_->LocalPlayer()) continue;
        SendViewEnemyNew* reader = ComponentOn<SendViewEnemyNew>(o.object);
        if (!reader) return nullptr;
        syncRead = o.object;
        reader->myImage = imageShowLive;
        reader->isWriting = false;
        // Called after the image and the direction are set, so the reader starts with both in
        // place.
        reader->CallStart();
        return o.object.Get();
    }
    Log::Warning("the opponent's live picture object ", prefab, "(Clone) is not here; no live picture");
    return nullptr;
}

SendViewEnemyNew* NetworkMagnager::StartWriter(std::string_view prefab) {
    const NetworkObjectId id = client_->Instantiate(prefab);
    // An id of 0 means the client made no object, so there is nothing to write through.
    if (id == 0) return nullptr;
    GameObject* made = MakeLocalObject({id, client_->LocalPlayer(), std::string(prefab)});
    SendViewEnemyNew* writer = made ? made->GetComponent<SendViewEnemyNew>() : nullptr;
    if (!writer) return nullptr;
    // DestroySyncObjects needs this id to remove the object from the network, which the local list
    // alone does not do.
    writeId_ = id;
    syncWrite = made;
    writer->myImage = imageShowLive;
    writer->isWriting = true;
    writer->myRender = renderTexture;
    writer->myCamera = ComponentOn<Camera>(cameraRender);
    // The last step, once the picture, direction, render texture and camera are set.
    writer->CallStart();
    return writer;
}

std::string NetworkMagnager::OpponentName() const {
    const PlayerNumber other = OtherPlayer();
    // The number 0 stands for no other player, as OtherPlayer returns it when this device is
    // alone; the name is then empty.
    return other ? client_->NameOf(other) : std::string();
}

PlayerNumber NetworkMagnager::OtherPlayer() const {
    for (const MultiplayerPlayer& player : client_->Players())
        if (player.number != client_->LocalPlayer()) return player.number;
    return 0;
}

void NetworkMagnager::DestroySyncObjects() {
    // The network object can be removed only from inside its room. The local objects below go in
    // either case, both this device's own and the opponent's.
    if (writeId_ != 0 && client_->InRoom()) client_->Destroy(writeId_);
    writeId_ = 0;
    for (const LocalObject& o : objects_)
        if (GameObject* object = o.object.Get()) world().Destroy(object);
    objects_.clear();
    // Update and OnFrame work through these two references, so clearing them stops sending and
    // showing pictures.
    syncWrite = nullptr;
    syncRead = nullptr;
}

void NetworkMagnager::ShowCamera(bool shown) {
    Show(cameraRender, shown);
    // The camera itself draws only for the frames a picture is grabbed (SendViewEnemyNew).
    if (Camera* camera = ComponentOn<Camera>(cameraRender)) camera->SetEnabled(false);
}

// ---- the dialogs ----

MessageFindOpponent* NetworkMagnager::findOpponent() const {
    return ComponentOn<MessageFindOpponent>(messageFindBox);
}

void NetworkMagnager::RefreshRoomPanel() {
    if (MessageRoom* room = ComponentOn<MessageRoom>(messageRoom)) room->UpdateStatus();
}

void NetworkMagnager::ShowLobbyMessage(std::string_view text) {
    if (MessageNetwork* lobby = ComponentOn<MessageNetwork>(messageNetwork)) lobby->ShowQuickMessage(text);
}

}  // namespace qr
