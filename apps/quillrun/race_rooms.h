// The race room service a session speaks to, settled once at start-up: the one --room-server names, or
// (nothing configured) the one shared by the games on this machine: the first game to start hosts it in its
// own process on a fixed loopback port, and a game that finds the port taken races through the service
// already there, so two game windows on one machine race with nothing set up. The game's multiplayer
// clients are made for that address.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/quillrun/command_line.h"

namespace qr {

namespace rooms {
class EmbeddedRoomService;
}

// The loopback port of the machine's shared service.
inline constexpr std::uint16_t kSharedRoomPort = 47300;

struct RaceRooms {
    RaceRooms();
    ~RaceRooms();
    RaceRooms(const RaceRooms&) = delete;
    RaceRooms& operator=(const RaceRooms&) = delete;

    std::unique_ptr<rooms::EmbeddedRoomService> embedded;  // null when the service is another's
    std::string host;                                      // where the game's clients connect
    std::uint16_t port = 0;
};

// Hosts the shared service when nobody does yet (on `sharedPort`) and points the game's multiplayer
// clients at the service. False (with a line on `err`) for a --room-server that is no HOST:PORT.
bool SetUpRaceRooms(const CommandLine& line, RaceRooms& race, std::FILE* err,
                    std::uint16_t sharedPort = kSharedRoomPort);

}  // namespace qr
