// The quillrun command line: flags, their defaults and the help text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qr {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::uint64_t frames = 0;  // 0: run until the window closes (headless: until the run ends)
    std::uint64_t seed = 1;
    std::string dataDir;  // empty: the default data folder
    int width = 480;
    int height = 800;
    std::string script;         // --script FILE: timed input played into the game
    double seconds = 0;         // --seconds S: stop after S seconds of game time (0: no limit)
    std::string screenshotDir;  // --screenshot DIR: draw offscreen and save the script's "shot" frames
    bool autoplay = false;      // --autoplay: the bot plays run after run (headless; see autoplay_run.h)
    bool exitAtMenu = false;    // --exit-at-menu: quit at the first drawn frame of the main menu (window)
    std::string language;       // --language CODE: the language to start in ("" keeps the saved one)
    std::string scoreServer;  // --score-server URL: the score server's base address (empty: the built-in one)
    int reactionMs = 0;       // --reaction MS: the bot's hands act this many milliseconds late
    double mistakes = 0;      // --mistakes P: and make a wrong move with probability P per decision
    bool race = false;        // --race: with --autoplay, the bot races online instead of running alone
    bool realtime = false;    // --realtime: headless and screenshot runs keep to the wall clock
    std::string roomServer;   // --room-server HOST:PORT: the race room service (empty: one in-process)
    bool notifications = false;  // --notifications: print the reminder the game keeps scheduled, and exit
};

// Parses argv; on a bad flag returns nullopt and sets `error` to a line for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* CommandLineHelp();

}  // namespace qr
