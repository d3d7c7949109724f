#include "apps/quillrun/race_rooms.h"

#include <string>

#include "game/platform/multiplayer_client.h"
#include "scenes/race/room_service_client.h"
#include "server/rooms/embedded_room_service.h"

namespace qr {

RaceRooms::RaceRooms() = default;
RaceRooms::~RaceRooms() {
    // The clients go with the world, before this; no new one may reach a stopped service.
    SetMultiplayerClientFactory(nullptr);
    if (embedded) embedded->Stop();
}

bool SetUpRaceRooms(const CommandLine& line, RaceRooms& race, std::FILE* err) {
    HostAndPort address;
    if (!line.roomServer.empty()) {
        auto parsed = ParseHostAndPort(line.roomServer);
        if (!parsed) {
            std::fprintf(err, "quillrun: --room-server needs HOST:PORT, not \"%s\"\n",
                         line.roomServer.c_str());
            return false;
        }
        address = *parsed;
    } else {
        race.embedded = std::make_unique<rooms::EmbeddedRoomService>();
        if (Status started = race.embedded->Start("127.0.0.1", 0); !started) {
            std::fprintf(err, "quillrun: the race room service could not start (%s); online races are off\n",
                         started.Error().c_str());
            race.embedded.reset();
            return true;
        }
        address = {"127.0.0.1", race.embedded->Port()};
    }
    SetMultiplayerClientFactory([address] { return MakeEnetRoomServiceClient(address.host, address.port); });
    return true;
}

}  // namespace qr
