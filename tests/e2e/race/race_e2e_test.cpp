// Two real games race each other, each in its own process, through the real room service on loopback:
// both open the find-opponent dialog, meet in one room, count down, start on the master's signal and send
// each other live pictures; the scripted player, who does not steer, crashes first. The crasher records a
// loss and the bot a win, in what each prints and in what each saves for the next score post. Once on a
// clean link and once through a relay that loses 5 % of the datagrams and delays each by 100 +- 20 ms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "apps/quillrun/command_line.h"
#include "engine/io/kv_store.h"
#include "server/rooms/embedded_room_service.h"
#include "tests/server/rooms/lossy_udp_proxy.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using testing::CommandOutcome;

// The value of "name" in a line of JSON (a number or a text), or "".
std::string JsonField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    std::size_t at = json.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
    return json.substr(at, json.find_first_of(",}", at) - at);
}

int IntField(const std::string& json, const std::string& name) {
    const std::string value = JsonField(json, name);
    return value.empty() ? -1 : std::stoi(value);
}

// The last line that tells the session's races.
std::string RaceOf(const std::string& output) {
    const std::size_t at = output.rfind("\"raceStarted\":");
    if (at == std::string::npos) return {};
    const std::size_t begin = output.rfind('\n', at);
    const std::size_t begin1 = begin == std::string::npos ? 0 : begin + 1;
    return output.substr(begin1, output.find('\n', at) - begin1);
}

// The plain copy of a saved value in a game's store.
std::string Saved(const std::filesystem::path& file, const std::string& key) {
    KeyValueStore store;
    if (!store.Open(file).Ok()) return "(no store)";
    return store.GetString(key);
}

struct RaceOutcome {
    CommandOutcome bot, crasher;
    std::filesystem::path botData, crasherData;
};

RaceOutcome RaceTwoGames(const testing::TempDir& dir, std::uint16_t port) {
    const std::filesystem::path script = dir / "crash.txt";
    // Opens the race from the menu, lets the runner run straight on, and leaves the result with its button.
    std::ofstream(script) << "scene MainGame 30\n"
                             "wait 1\n"
                             "press Canvas/ContainUIMenu/ButtonOnline\n"
                             "shown Canvas/Dialogs/ResultOnlineBox 60\n"
                             "wait 1\n"
                             "press Canvas/Dialogs/ResultOnlineBox/ButtonOk\n"
                             "wait 1\n";
    RaceOutcome race;
    race.botData = dir / "bot";
    race.crasherData = dir / "crasher";
    const std::string common = std::string(QUILLRUN_BINARY) +
                               " --headless --realtime --room-server 127.0.0.1:" + std::to_string(port);
    auto bot = std::async(std::launch::async, [&] {
        return testing::RunCommand(common + " --autoplay --race --seed 3 --seconds 22 --data-dir " +
                                   race.botData.string() + " 2>" + (dir / "bot.err").string());
    });
    auto crasher = std::async(std::launch::async, [&] {
        // A scripted game starts its own score server unless given one; this one is closed, so the loss
        // stays saved for the next post instead of being carried at once.
        return testing::RunCommand(common + " --score-server http://127.0.0.1:9 --script " + script.string() +
                                   " --data-dir " + race.crasherData.string() + " 2>" +
                                   (dir / "crasher.err").string());
    });
    race.bot = bot.get();
    race.crasher = crasher.get();
    return race;
}

void ExpectTheCrasherLost(const RaceOutcome& race, int minimumFrames) {
    ASSERT_EQ(race.bot.exitCode, 0) << race.bot.output;
    ASSERT_EQ(race.crasher.exitCode, 0) << race.crasher.output;
    const std::string bot = RaceOf(race.bot.output);
    const std::string crasher = RaceOf(race.crasher.output);
    ASSERT_FALSE(bot.empty()) << race.bot.output;
    ASSERT_FALSE(crasher.empty()) << race.crasher.output;
    EXPECT_EQ(IntField(bot, "raceStarted"), 1) << bot;
    EXPECT_EQ(IntField(crasher, "raceStarted"), 1) << crasher;
    EXPECT_EQ(IntField(bot, "raceWins"), 1) << bot;
    EXPECT_EQ(IntField(bot, "raceLosses"), 0) << bot;
    EXPECT_EQ(IntField(crasher, "raceLosses"), 1) << crasher;
    EXPECT_EQ(IntField(crasher, "raceWins"), 0) << crasher;
    EXPECT_EQ(IntField(bot, "raceAbandoned") + IntField(crasher, "raceAbandoned"), 0);
    // Each side showed the other's pictures: 60 x 80 JPEGs, none refused.
    EXPECT_GE(IntField(bot, "raceFramesShown"), minimumFrames) << bot;
    EXPECT_GE(IntField(crasher, "raceFramesShown"), minimumFrames) << crasher;
    EXPECT_EQ(IntField(bot, "raceFramesRefused"), 0) << bot;
    EXPECT_EQ(IntField(crasher, "raceFramesRefused"), 0) << crasher;
    EXPECT_EQ(IntField(bot, "raceMessagesRefused") + IntField(crasher, "raceMessagesRefused"), 0);
    // What the next score post carries, saved: wins, losses, abandoned.
    EXPECT_EQ(Saved(race.botData / "autoplay.db", "SaveRaceNow"), "1;0;0");
    EXPECT_EQ(Saved(race.crasherData / "save.db", "SaveRaceNow"), "0;1;0");
    EXPECT_EQ(JsonField(race.crasher.output, "state"), "menu") << "back to the menu by the result's button";
}

TEST(RaceFlags, TheBotRacesOnlyWhenItPlaysAndTheServiceIsHostAndPort) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {{"--headless", "--autoplay", "--race", "--realtime", "--room-server", "127.0.0.1:7000"}, nullptr},
        {{"--screenshot", "shots", "--realtime"}, nullptr},
        {{"--race"}, "--race is for the bot"},
        {{"--room-server"}, "--room-server needs a value"},
        {{"--room-server", "7000"}, "--room-server needs HOST:PORT"},
        {{"--room-server", "host:"}, "--room-server needs HOST:PORT"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto line = ParseCommandLine(c.args, error);
        if (!c.error) {
            EXPECT_TRUE(line) << error;
            continue;
        }
        EXPECT_FALSE(line);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(RaceEndToEnd, TwoGamesMeetStartSeeEachOtherAndTheFirstToCrashLoses) {
    testing::TempDir dir;
    rooms::EmbeddedRoomService service;
    ASSERT_TRUE(service.Start("127.0.0.1", 0).Ok());
    const RaceOutcome race = RaceTwoGames(dir, service.Port());
    ExpectTheCrasherLost(race, 10);
}

TEST(RaceEndToEnd, OverALossyDelayedLinkTheRaceStillStartsAndEndsRight) {
    testing::TempDir dir;
    rooms::EmbeddedRoomService service;
    ASSERT_TRUE(service.Start("127.0.0.1", 0).Ok());
    rooms::testing::LinkImpairment impairment;  // 5 % loss, 100 ms +- 20 ms each way
    rooms::testing::LossyUdpProxy link(service.Port(), impairment);
    const RaceOutcome race = RaceTwoGames(dir, link.Port());
    ExpectTheCrasherLost(race, 5);
    EXPECT_GT(link.Lost(), 0u) << "the link really lost datagrams";
}

}  // namespace
}  // namespace qr
