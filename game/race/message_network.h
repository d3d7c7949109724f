// MessageNetwork: the room-list lobby, offered from the find-opponent dialog. The player names himself and
// a room, creates that room or joins one: at random or from the list of rooms, which refreshes every 3 s.
// Names must not be blank (a blank field's placeholder turns red for a second); good ones are saved. The
// service's answers show as a quick message that goes after a second: a room name already taken, no room
// to join, a room whose race has started. Once in a room the lobby gives way to the room panel
// (MessageRoom).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class GameObject;
class NetworkMagnager;
namespace ui {
class InputField;
class Text;
}  // namespace ui

class MessageNetwork : public Component {
  public:
    static constexpr int kMaxRows = 10;
    static constexpr float kRefreshSeconds = 3.0f;
    static constexpr float kMessageSeconds = 1.0f;
    static constexpr float kRedSeconds = 1.0f;

    Ref<ui::InputField> inputNamePlay, inputNameRoom;
    Ref<GameObject> listRooms;    // the rows' parent; a child named "Item" is the hidden model row
    Ref<GameObject> textLoading;  // shown until the service answers
    Ref<GameObject> messageBox;   // the quick message
    Ref<ui::Text> textMessage;
    std::string rowTemplate = "RoomRow";  // a row: "Member" and "Name" texts, a ButtonRoom and a button

    void CallStart();
    // Refresh: the rows of the rooms the service last listed, and a new list asked for.
    void UpdateRooms();
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ShowQuickMessage(std::string_view text);
    void ButtonCloseBox();
    // The manager tells the lobby the service answered (a request waiting for the connection goes now).
    void OnConnected();

    // Timed calls.
    void RefreshRooms();
    void HideQuickMessage();
    void RestorePlaceholderPlay();
    void RestorePlaceholderRoom();

  private:
    enum class Request { none, create, joinRandom, joinNamed };
    NetworkMagnager* manager() const;
    void Send(Request request, std::string room);
    void Carry(Request request, const std::string& room);

    Color placeholderPlay_ = Color::White(), placeholderRoom_ = Color::White();
    Request pending_ = Request::none;
    std::string pendingRoom_;
};

}  // namespace qr
