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

bool SetUpRaceRooms(const CommandLine& line, RaceRooms& race, std::FILE* err, std::uint16_t sharedPort) {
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
        address = {"127.0.0.1", sharedPort};
        race.embedded = std::make_unique<rooms::EmbeddedRoomService>();
        // A port taken is most likely the service of another game on this machine: this game races through
        // it. (Anything else there answers no connect; the race then stays offline.)
        if (!race.embedded->Start(address.host, sharedPort)) race.embedded.reset();
    }
    race.host = address.host;
    race.port = address.port;
    SetMultiplayerClientFactory([address] { return MakeEnetRoomServiceClient(address.host, address.port); });
    return true;
}

}  // namespace qr
