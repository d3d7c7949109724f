// The game's multiplayer client (game/platform/multiplayer_client.h) over the race room service's client
// library (server/rooms/room_client.h): the ENet client in the game, a loopback hub's client in tests.
// It converts requests, callbacks and values one to one, and knows the service's address.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/platform/multiplayer_client.h"

namespace qr {

namespace rooms {
class IRoomClient;
}

// A client that reaches the service at host:port through `client`.
std::unique_ptr<IMultiplayerClient> MakeRoomServiceClient(std::unique_ptr<rooms::IRoomClient> client,
                                                          std::string host, std::uint16_t port);
// The same over ENet.
std::unique_ptr<IMultiplayerClient> MakeEnetRoomServiceClient(std::string host, std::uint16_t port);

struct HostAndPort {
    std::string host;
    std::uint16_t port = 0;
};
// "HOST:PORT" (an IPv6 host in brackets, "[::1]:7000"); nullopt for anything else or port 0.
std::optional<HostAndPort> ParseHostAndPort(std::string_view text);

}  // namespace qr
