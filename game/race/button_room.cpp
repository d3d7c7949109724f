/*
 * Passes a click on with the row's room name; without a lobby nothing happens.
 */
#include "game/race/button_room.h"

#include "game/race/message_network.h"

namespace qr {

void ButtonRoom::ClickButton() {
    if (MessageNetwork* network = lobby.Get()) network->ButtonJoinSelect(nameRoom);
}

}  // namespace qr
