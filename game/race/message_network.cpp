/*
 * Saves the two typed names, draws the service's room list and sends the player's request to
 * create or join a room. A request goes through Send, which carries it out at once when the client
 * is in the service's lobby, and otherwise parks it in pending_ and pendingRoom_ and connects;
 * OnConnected then takes it out and carries it. A repeating timer redraws the list and asks for a
 * new one, while one-shot timers undo the red placeholders and the quick message.
 */
#include "game/race/message_network.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/race/button_room.h"
#include "game/race/network_magnager.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

constexpr Color kRed{1, 0, 0, 1};

// Strips spaces, tabs and line ends from both ends only: "  Ann Lee " becomes "Ann Lee". Text that
// is all blanks becomes empty, which the name checks refuse. The empty() tests come first because
// front() and back() need at least one character.
std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

ui::Text* Placeholder(const Ref<ui::InputField>& field) {
    ui::InputField* f = field.Get();
    return f ? f->placeholder.Get() : nullptr;
}

void SetChildText(GameObject* row, std::string_view child, std::string text) {
    if (!row) return;
    if (Transform* t = row->transform()->Find(child))
        if (auto* label = t->gameObject()->GetComponent<ui::Text>()) {
            label->richText = false;  // a room's name is the players' text, never markup
            label->SetText(std::move(text));
        }
}

}  // namespace

NetworkMagnager* MessageNetwork::manager() const {
    GameObject* o = Modules::scene.networkManager.Get();
    return o ? o->GetComponent<NetworkMagnager>() : nullptr;
}

void MessageNetwork::CallStart() {
    if (ui::InputField* f = inputNamePlay.Get()) f->SetText(Modules::profile.namePlayOnline);
    if (ui::InputField* f = inputNameRoom.Get()) f->SetText(Modules::profile.nameRoomOnline);
    if (ui::Text* p = Placeholder(inputNamePlay)) placeholderPlay_ = p->color;
    if (ui::Text* p = Placeholder(inputNameRoom)) placeholderRoom_ = p->color;
    if (GameObject* list = listRooms.Get()) list->SetActive(false);
    if (GameObject* loading = textLoading.Get()) loading->SetActive(true);
    pending_ = Request::none;
    if (NetworkMagnager* room = manager()) room->ConnectIfNeeded();
    // Cancelled first, so opening the lobby twice does not leave two refresh timers running. The
    // new one starts with no delay and then repeats every kRefreshSeconds.
    CancelInvoke(&MessageNetwork::RefreshRooms);
    InvokeRepeating(&MessageNetwork::RefreshRooms, 0.0f, kRefreshSeconds);
}

void MessageNetwork::RefreshRooms() {
    NetworkMagnager* room = manager();
    if (!room) return;
    // Draws the list the client already holds, then asks for a newer one. The answer comes through
    // NetworkMagnager::OnRoomListUpdated, which calls UpdateRooms again.
    UpdateRooms();
    room->client().RequestRoomList();
}

void MessageNetwork::UpdateRooms() {
    NetworkMagnager* room = manager();
    // The manager's events can arrive while the lobby is hidden; nothing is drawn then.
    if (!room || !gameObject()->activeInHierarchy()) return;
    IMultiplayerClient& client = room->client();
    if (!client.IsConnected()) return;
    GameObject* list = listRooms.Get();
    if (list) list->SetActive(true);
    if (GameObject* loading = textLoading.Get()) loading->SetActive(false);
    if (!list || client.InRoom()) return;
    // Destroying detaches a child from its parent, so take the list first.
    std::vector<Transform*> rows = list->transform()->children();
    // Old rows go and the child named "Item" stays, since it is the model row and not a listed
    // room.
    for (Transform* row : rows)
        if (row->gameObject()->name() != "Item") world().Destroy(row->gameObject());
    const std::vector<MultiplayerRoomRow> rooms = client.RoomList();
    // At most kMaxRows rows are built: 14 rooms give 10 rows, 4 rooms give 4, and none leaves the
    // list empty.
    const std::size_t shown = std::min<std::size_t>(rooms.size(), kMaxRows);
    for (std::size_t i = 0; i < shown; ++i) {
        GameObject* row = world().Instantiate(rowTemplate, list->transform());
        // The remaining rows would come from the same template, so one failure ends the loop.
        if (!row) break;
        row->SetName("Room" + std::to_string(i));
        SetChildText(row, "Member",
                     std::to_string(rooms[i].players) + "/" + std::to_string(rooms[i].maxPlayers));
        SetChildText(row, "Name", rooms[i].name);
        if (auto* button = row->GetComponent<ButtonRoom>()) {
            button->nameRoom = rooms[i].name;
            button->lobby = this;
        }
    }
    if (Transform* model = list->transform()->Find("Item")) model->gameObject()->SetActive(false);
}

// True when the field holds a usable name, which is then in the profile. The profile is written
// only when the trimmed name differs from the saved one. A missing field counts as blank.
bool MessageNetwork::CheckAndSavePlay() {
    ui::InputField* field = inputNamePlay.Get();
    const std::string name = field ? Trimmed(field->text()) : std::string();
    if (name.empty()) {
        if (ui::Text* p = Placeholder(inputNamePlay)) p->color = kRed;
        // A second press while the placeholder is red drops the earlier timer, so the red lasts a
        // full kRedSeconds from the latest press.
        CancelInvoke(&MessageNetwork::RestorePlaceholderPlay);
        Invoke(&MessageNetwork::RestorePlaceholderPlay, kRedSeconds);
        return false;
    }
    if (name != Modules::profile.namePlayOnline) {
        Modules::profile.namePlayOnline = name;
        Modules::Save(Modules::profile.namePlayOnline);
    }
    return true;
}

// The same check as CheckAndSavePlay, for the room's name, with a placeholder colour and timer of
// its own.
bool MessageNetwork::CheckAndSaveRoom() {
    ui::InputField* field = inputNameRoom.Get();
    const std::string name = field ? Trimmed(field->text()) : std::string();
    if (name.empty()) {
        if (ui::Text* p = Placeholder(inputNameRoom)) p->color = kRed;
        CancelInvoke(&MessageNetwork::RestorePlaceholderRoom);
        Invoke(&MessageNetwork::RestorePlaceholderRoom, kRedSeconds);
        return false;
    }
    if (name != Modules::profile.nameRoomOnline) {
        Modules::profile.nameRoomOnline = name;
        Modules::Save(Modules::profile.nameRoomOnline);
    }
    return true;
}

void MessageNetwork::RestorePlaceholderPlay() {
    if (ui::Text* p = Placeholder(inputNamePlay)) p->color = placeholderPlay_;
}

void MessageNetwork::RestorePlaceholderRoom() {
    if (ui::Text* p = Placeholder(inputNameRoom)) p->color = placeholderRoom_;
}

void MessageNetwork::ButtonCreateRoom() {
    // Both checks run before the test, so two blank fields both turn red on one press. Calling
    // them inside the && would skip the second when the first fails.
    const bool player = CheckAndSavePlay();
    const bool room = CheckAndSaveRoom();
    if (player && room) Send(Request::create, Modules::profile.nameRoomOnline);
}

void MessageNetwork::ButtonJoinRandom() {
    if (CheckAndSavePlay()) Send(Request::joinRandom, {});
}

void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    if (CheckAndSavePlay()) Send(Request::joinNamed, nameRoom);
}

void MessageNetwork::Send(Request request, std::string roomName) {
    NetworkMagnager* room = manager();
    if (!room) return;
    // The service knows the player by the name given when connecting: a new name connects anew.
    if (room->ConnectedAs() != Modules::profile.namePlayOnline && !room->client().InRoom())
        room->DisconectNetwork();
    // Only one request is parked: a later one replaces it. ConnectIfNeeded does nothing while a
    // connection is already under way, and OnConnected picks the request up.
    if (!room->client().InLobby()) {
        pending_ = request;
        pendingRoom_ = std::move(roomName);
        room->ConnectIfNeeded();
        return;
    }
    Carry(request, roomName);
}

void MessageNetwork::Carry(Request request, const std::string& roomName) {
    NetworkMagnager* room = manager();
    if (!room) return;
    IMultiplayerClient& client = room->client();
    // Set before the request goes out, because the manager routes the answers by it: a joined room
    // then opens the room panel, and a failed random join shows in this lobby. The messages below
    // cover a request refused on the spot; later refusals come through the manager's events.
    room->SetRequester(NetworkMagnager::Requester::lobby);
    switch (request) {
        case Request::create:
            // A refusal on the spot means the service already lists a room of that name.
            if (!client.CreateRoom(roomName, NetworkMagnager::kMaxPlayers))
                ShowQuickMessage("Room name already exists, please enter another name!");
            break;
        case Request::joinRandom:
            if (!client.JoinRandom(NetworkMagnager::kMaxPlayers))
                ShowQuickMessage("No room is found at this time, please create a new room!");
            break;
        case Request::joinNamed:
            if (!client.JoinRoom(roomName))
                ShowQuickMessage("No room is found at this time, please create a new room!");
            break;
        case Request::none:
            break;
    }
}

void MessageNetwork::OnConnected() {
    const Request request = pending_;
    // Taken out before it is carried, so a later reconnection does not send the same request
    // again.
    pending_ = Request::none;
    if (request != Request::none) Carry(request, pendingRoom_);
    UpdateRooms();
}

void MessageNetwork::ShowQuickMessage(std::string_view text) {
    if (GameObject* box = messageBox.Get()) box->SetActive(true);
    if (ui::Text* label = textMessage.Get()) label->SetText(std::string(text));
    // The earlier hide timer is dropped, so a message that replaces another still gets its full
    // time.
    CancelInvoke(&MessageNetwork::HideQuickMessage);
    Invoke(&MessageNetwork::HideQuickMessage, kMessageSeconds);
}

void MessageNetwork::HideQuickMessage() {
    if (GameObject* box = messageBox.Get()) box->SetActive(false);
}

void MessageNetwork::ButtonCloseBox() {
    // Stops every timer of the lobby, the list refresh and the message's hide timer among them,
    // which is why the message is hidden directly below.
    CancelInvoke();
    // Without this, a connection that comes after the close would still create or join a room.
    pending_ = Request::none;
    HideQuickMessage();
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

}  // namespace qr
