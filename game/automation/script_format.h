// The script format: a small text of timed taps, swipes, key presses and waits, one command a line (see
// README.md, "Scripts"), read into a list of events. Parsing needs nothing of the game, so tools and the
// fuzzer use it alone; ScriptPlayer (script_input.h) plays the events into the game.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace qr {

// One thing the player does. Pointer events take one frame each; waits take as long as they say.
struct ScriptEvent {
    enum class Type { WaitUntil, WaitFor, WaitScene, WaitShown, Down, Move, Up, Back, Press, Shot, Type };
    Type type = Type::WaitFor;
    Vec2 point;          // pointer events: on the 480 × 800 reference screen, scaled to the window
    double seconds = 0;  // WaitUntil: script time; WaitFor: duration; WaitScene, WaitShown: the longest wait
    std::string name;    // Press, WaitShown: object path; WaitScene: the scene; Shot: the picture;
                         // Type: the text typed
    int line = 0;        // where it came from, for messages
};

// Points of a script are on this screen (origin top left, y downward) and are scaled to the window.
inline constexpr Vec2 kScriptScreen{480, 800};

struct Script {
    std::vector<ScriptEvent> events;
    std::string file;  // the file it was read from, as messages name it; empty for a script parsed from text
};

// A script is a small hand-written file; anything larger is refused unread (it is no script, or /dev/zero).
inline constexpr std::size_t kMaxScriptBytes = std::size_t{256} << 10;

// Parses a script; on a bad line returns nullopt and sets `error` to "line N: ...". Words from the text are
// quoted in messages by their first 32 bytes at most.
std::optional<Script> ParseScript(std::string_view text, std::string& error);
// Reads and parses a file; every error names the file ("run.txt: line 4: ..."). A path that is empty, a
// folder, unreadable or larger than kMaxScriptBytes is an error too.
std::optional<Script> LoadScriptFile(const std::string& path, std::string& error);

// A word of a script as messages quote it: at most 32 bytes (not cutting a UTF-8 sequence), control
// characters shown as '?', and "..." after a longer word.
std::string ScriptExcerpt(std::string_view word, std::size_t maxBytes = 32);

}  // namespace qr
