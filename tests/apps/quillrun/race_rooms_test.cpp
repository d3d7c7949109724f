// Which race room service a game speaks to: the named one, or the machine's shared one, hosted by the
// first game and used by the next, so two games on one machine meet with nothing configured.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "apps/quillrun/race_rooms.h"
#include "game/platform/multiplayer_client.h"
#include "server/rooms/embedded_room_service.h"

namespace qr {
namespace {

// A loopback port nobody holds now (the service binds it and lets it go).
std::uint16_t FreePort() {
    rooms::EmbeddedRoomService probe;
    if (!probe.Start("127.0.0.1", 0)) return 0;
    const std::uint16_t port = probe.Port();
    probe.Stop();
    return port;
}

TEST(RaceRooms, TheFirstGameHostsTheSharedServiceAndTheNextUsesIt) {
    const std::uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    CommandLine line;
    RaceRooms first, second;
    ASSERT_TRUE(SetUpRaceRooms(line, first, stderr, port));
    ASSERT_NE(first.embedded, nullptr);
    EXPECT_TRUE(first.embedded->IsRunning());
    ASSERT_TRUE(SetUpRaceRooms(line, second, stderr, port));
    EXPECT_EQ(second.embedded, nullptr) << "the port is taken: the first game's service is used";
    EXPECT_EQ(second.host, "127.0.0.1");
    EXPECT_EQ(second.port, port);
    // A client the game makes now reaches the first game's service.
    auto client = MakeMultiplayerClient();
    client->Connect("Anna", "v1.0");
    for (int i = 0; i < 500 && !client->IsConnected(); ++i) {
        client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(client->InLobby());
    client->Disconnect();
}

TEST(RaceRooms, ANamedServiceIsUsedAsItIsAndABadOneStopsTheStart) {
    CommandLine line;
    line.roomServer = "127.0.0.1:7000";
    RaceRooms race;
    ASSERT_TRUE(SetUpRaceRooms(line, race, stderr, 1));
    EXPECT_EQ(race.embedded, nullptr);
    EXPECT_EQ(race.port, 7000);
    line.roomServer = "nowhere";
    RaceRooms bad;
    EXPECT_FALSE(SetUpRaceRooms(line, bad, stderr, 1));
}

}  // namespace
}  // namespace qr
