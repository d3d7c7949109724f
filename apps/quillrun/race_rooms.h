// The race room service a session speaks to, settled once at start-up: the one --room-server names, or
// (nothing configured) one the game runs itself on a loopback port, so two games on one machine race with
// nothing set up. The game's multiplayer clients are made for that address.
#pragma once

#include <cstdio>
#include <memory>

#include "apps/quillrun/command_line.h"

namespace qr {

namespace rooms {
class EmbeddedRoomService;
}

struct RaceRooms {
    RaceRooms();
    ~RaceRooms();
    RaceRooms(const RaceRooms&) = delete;
    RaceRooms& operator=(const RaceRooms&) = delete;

    std::unique_ptr<rooms::EmbeddedRoomService> embedded;  // null when --room-server names the service
};

// Starts the in-process service when needed and points the game's multiplayer clients at the service.
// False (with a line on `err`) for a --room-server that is no HOST:PORT. An in-process service that cannot
// start leaves the race offline (said on `err`); the game goes on.
bool SetUpRaceRooms(const CommandLine& line, RaceRooms& race, std::FILE* err);

}  // namespace qr
