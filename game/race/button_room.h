// ButtonRoom: one row of the lobby's room list; its button joins the room the row names.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class MessageNetwork;

class ButtonRoom : public Component {
  public:
    std::string nameRoom = "Room1";
    Ref<MessageNetwork> lobby;

    void ClickButton();
};

}  // namespace qr
