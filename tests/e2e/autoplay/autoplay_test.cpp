// The game playing itself: the autoplay flags, the shape of its JSON lines, and determinism: the real
// binary run twice with one seed prints the same bytes, and a short run's output hash is pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "apps/quillrun/command_line.h"
#include "tests/support/run_command.h"

namespace qr {
namespace {

// Pinned FNV-1a (64 bit) of the output of `--headless --autoplay --seed 1 --seconds 30`. When gameplay
// changes on purpose (track data, hero tuning, the bot's rules), run that command, check the runs still look
// sensible, and put the new value here with a note of what changed.
// History: the first value, the bot on the hero, collisions and power-ups as first written; then the hero
// reports pickups, stumbles, crashes and revivals to the run statistics (the power-up counts appear); then
// long coin rows are collectable to their end and flights collect their coins (more coins per run); then
// the track's new layouts (28 city and 26 harbour segments, every pair fair), which the bot crashes on;
// then the speed climbs through a run and the lines count coins by segment, flights and falls; then city
// layouts give more room between their moves and the city lays mystery boxes and score boosters where runs
// pass (the first run takes a key, a sneaker, a mystery box and a head start where it took coins before).
constexpr std::uint64_t kPinnedHash = 0x3452458de3dd4d3d;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

using Outcome = testing::CommandOutcome;

// stdout only: warnings on stderr are not part of the game's result.
Outcome RunGame(const std::string& arguments) {
    return testing::RunCommand(std::string(QUILLRUN_BINARY) + " " + arguments + " 2>/dev/null");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The [laid, taken] pairs of one "name":{...} or "name":[...] field of a run line.
std::vector<std::pair<int, int>> CoinPairs(const std::string& run, const std::string& field) {
    std::vector<std::pair<int, int>> pairs;
    std::size_t at = run.find("\"" + field + "\":");
    if (at == std::string::npos) return pairs;
    const char close = run[at + field.size() + 3] == '{' ? '}' : ']';
    const std::size_t end = run.find(close == '}' ? "}" : "]]", at);
    for (std::size_t open = run.find('[', at); open != std::string::npos && open < end;
         open = run.find('[', open + 1)) {
        int laid = 0, taken = 0;
        if (std::sscanf(run.c_str() + open, "[%d,%d]", &laid, &taken) == 2) pairs.emplace_back(laid, taken);
    }
    return pairs;
}

TEST(AutoplayFlags, NeedAWindowlessRunWithoutAScript) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {{"--headless", "--autoplay", "--seed", "3", "--seconds", "20"}, nullptr},
        {{"--autoplay"}, "--autoplay needs --headless"},
        {{"--headless", "--autoplay", "--script", "run.txt"}, "--autoplay plays by itself"},
        {{"--headless", "--autoplay", "--seed", "3", "--seconds", "20", "--reaction", "250", "--mistakes",
          "0.1"},
         nullptr},
        {{"--headless", "--reaction", "250"}, "--reaction and --mistakes set how the bot plays"},
        {{"--headless", "--autoplay", "--reaction", "2001"}, "--reaction needs milliseconds from 0 to 2000"},
        {{"--headless", "--autoplay", "--reaction", "-5"}, "--reaction"},
        {{"--headless", "--autoplay", "--mistakes", "1.5"}, "--mistakes needs a probability from 0 to 1"},
        {{"--headless", "--autoplay", "--mistakes", "0.1x"}, "--mistakes needs a probability from 0 to 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto line = ParseCommandLine(c.args, error);
        if (!c.error) {
            ASSERT_TRUE(line) << error;
            EXPECT_TRUE(line->autoplay);
            EXPECT_EQ(line->seed, 3u);
            EXPECT_EQ(line->seconds, 20);
            if (c.args.size() > 6) {
                EXPECT_EQ(line->reactionMs, 250);
                EXPECT_DOUBLE_EQ(line->mistakes, 0.1);
            } else {
                EXPECT_EQ(line->reactionMs, 0);
                EXPECT_EQ(line->mistakes, 0);
            }
        } else {
            EXPECT_FALSE(line);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        }
    }
}

TEST(Autoplay, SameSeedSameBytesAndAPinnedHash) {
    const std::string args = "--headless --autoplay --seed 1 --seconds 30";
    const Outcome first = RunGame(args);
    const Outcome second = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(first.output, second.output);

    // One line per run, then the totals; every run line carries the same fields.
    const std::vector<std::string> lines = Lines(first.output);
    ASSERT_GE(lines.size(), 2u) << first.output;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& run = lines[i];
        EXPECT_EQ(run.rfind("{\"seed\":1,\"run\":" + std::to_string(i) + ",", 0), 0u) << run;
        for (const char* key :
             {"\"end\":", "\"score\":", "\"coins\":", "\"distance\":", "\"duration\":", "\"powerUps\":{",
              "\"stumbles\":", "\"crashes\":{\"front\":", "\"policeCatch\":", "\"revivals\":",
              "\"coinsBySegment\":{", "\"flightCoins\":[", "\"flights\":["})
            EXPECT_NE(run.find(key), std::string::npos) << key << " in " << run;
        // The track keeps the hero on it: the bot never leaves the world.
        EXPECT_NE(run.find("\"fellOut\":0,"), std::string::npos) << run;
        // A coin is counted taken only after it was shown.
        const auto bySegment = CoinPairs(run, "coinsBySegment");
        EXPECT_FALSE(bySegment.empty()) << run;
        for (const auto& [laid, taken] : bySegment)
            EXPECT_LE(taken, laid) << run;
    }
    EXPECT_NE(lines.back().find("\"time\":30.000"), std::string::npos) << lines.back();
    EXPECT_EQ(Fnv1a(first.output), kPinnedHash)
        << "output:\n"
        << first.output << "hash: 0x" << std::hex << Fnv1a(first.output);
}

// The number after "name": in a run line (-1 when the field is missing).
int Count(const std::string& run, const std::string& name) {
    const std::size_t at = run.find("\"" + name + "\":");
    if (at == std::string::npos) return -1;
    return std::atoi(run.c_str() + at + name.size() + 3);
}

TEST(Autoplay, ASessionTakesThePowerUpsAPlayerWouldAndEveryFlightGathersCoins) {
    const Outcome session = RunGame("--headless --autoplay --seed 1 --seconds 900");
    ASSERT_EQ(session.exitCode, 0) << session.output;
    const std::vector<std::string> lines = Lines(session.output);
    ASSERT_GE(lines.size(), 2u);
    // Every kind the city lays for the taking (the balloon and the bonus road are rarely laid; tokens need
    // missions).
    const char* kinds[] = {"key",        "sneaker",      "magnet",    "jetpack",    "trampoline", "xpoint",
                           "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike"};
    std::vector<int> taken(std::size(kinds), 0);
    int flights = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& run = lines[i];
        for (std::size_t k = 0; k < std::size(kinds); ++k)
            taken[k] += std::max(0, Count(run, kinds[k]));
        // A flight over coins gathers some of them.
        for (const auto& [laid, got] : CoinPairs(run, "flights")) {
            ++flights;
            if (laid > 0) {
                EXPECT_GT(got, 0) << "a flight with " << laid << " coins laid took none: " << run;
            }
        }
        EXPECT_EQ(Count(run, "fellOut"), 0) << run;
    }
    EXPECT_GT(flights, 3);
    for (std::size_t k = 0; k < std::size(kinds); ++k)
        EXPECT_GT(taken[k], 0) << "no " << kinds[k] << " taken in fifteen minutes of play";
}

// How hard the track is for a person: a bot whose hands act a quarter second late lasts minutes on the
// median run over five seeds, as the track is meant to allow (the plain bot lasts longer still).
TEST(Autoplay, HandsAQuarterSecondLateRunForMinutesOnTheMedian) {
    std::vector<double> lengths;
    for (int seed = 1; seed <= 5; ++seed) {
        const Outcome session =
            RunGame("--headless --autoplay --seed " + std::to_string(seed) + " --seconds 600 --reaction 250");
        ASSERT_EQ(session.exitCode, 0) << session.output;
        for (const std::string& line : Lines(session.output)) {
            const std::size_t at = line.find("\"duration\":");
            if (line.find("\"run\":") == std::string::npos || at == std::string::npos) continue;
            lengths.push_back(std::atof(line.c_str() + at + 11));
        }
    }
    ASSERT_GE(lengths.size(), 5u);
    std::sort(lengths.begin(), lengths.end());
    const double median = lengths[lengths.size() / 2];
    EXPECT_GE(median, 60.0) << lengths.size() << " runs";
    EXPECT_LE(median, 300.0) << lengths.size() << " runs";
}

TEST(Autoplay, HumanHandsActLateAndSometimesWrongTheSameWayForOneSeed) {
    const std::string plain = "--headless --autoplay --seed 2 --seconds 20";
    const Outcome machine = RunGame(plain);
    ASSERT_EQ(machine.exitCode, 0) << machine.output;
    // Hands with no delay and no mistakes are the plain bot's, byte for byte.
    EXPECT_EQ(RunGame(plain + " --reaction 0 --mistakes 0").output, machine.output);

    const std::string human = plain + " --reaction 250 --mistakes 0.1";
    const Outcome first = RunGame(human);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(RunGame(human).output, first.output);
    EXPECT_NE(first.output, machine.output);
    const std::vector<std::string> lines = Lines(first.output);
    ASSERT_GE(lines.size(), 3u) << first.output;
    int made = -1;
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "{\"reactionMs\":250,\"mistakes\":0.100,\"mistakesMade\":%d}",
                          &made),
              1)
        << lines.back();
    EXPECT_GT(made, 0);
    // The plain bot's output has no such line.
    EXPECT_EQ(machine.output.find("reactionMs"), std::string::npos);
}

}  // namespace
}  // namespace qr
