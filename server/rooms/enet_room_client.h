// The room client over ENet, for the game and for tests against a real service. The game holds it as an
// IRoomClient and never sees ENet.
#pragma once

#include <memory>

#include "server/rooms/room_client.h"

namespace qr::rooms {

// A new client, disconnected. Connect() takes a numeric IPv4 address or a host name (a name is resolved
// on the calling thread, which may take a moment; the game's own service is always "127.0.0.1").
std::unique_ptr<IRoomClient> MakeEnetRoomClient();

}  // namespace qr::rooms
