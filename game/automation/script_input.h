// Scripted input: a small text format of timed taps, swipes, key presses and waits, and the player that
// feeds it into PointerInput frame by frame. Headless runs, bots and end-to-end tests drive the real game
// with it. The format is described in README.md ("Scripts").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace qr {

class PointerInput;

// One thing the player does. Pointer events take one frame each; waits take as long as they say.
struct ScriptEvent {
    enum class Type { WaitUntil, WaitFor, WaitScene, Down, Move, Up, Back, Press, Shot };
    Type type = Type::WaitFor;
    Vec2 point;          // pointer events: on the 480 × 800 reference screen, scaled to the window
    double seconds = 0;  // WaitUntil: script time; WaitFor: duration; WaitScene: the longest wait
    std::string name;    // Press: object path of the button; WaitScene: the scene; Shot: the picture
    int line = 0;        // where it came from, for messages
};

struct Script {
    std::vector<ScriptEvent> events;
};

// Parses a script; on a bad line returns nullopt and sets `error` to "line N: ...".
std::optional<Script> ParseScript(std::string_view text, std::string& error);
// Reads and parses a file; errors name the file.
std::optional<Script> LoadScriptFile(const std::string& path, std::string& error);

// Plays a script into the world's PointerInput. Script time is unscaled time since Play, so waits go on
// while the game is paused.
class ScriptPlayer : public WorldSystem {
  public:
    explicit ScriptPlayer(World& world) : world_(world) {}

    void Play(Script&& script);
    // Copies into the script held, reusing its storage: replaying a kept script (a bot's gestures)
    // allocates nothing once the storage is large enough.
    void Play(const Script& script);
    bool finished() const { return index_ >= script_.events.size(); }
    // Problems met while playing (a button that is not there, a scene that never came).
    const std::vector<std::string>& errors() const { return errors_; }
    // The picture a "shot NAME" line asks for in this frame ("" when none); a screenshot run saves it.
    const std::string& shotThisFrame() const { return shot_; }

    void BeginFrame() override;

  private:
    Vec2 ToWindow(Vec2 reference) const;
    void Rewind();  // from the first event, timed from now

    World& world_;
    Script script_;
    std::size_t index_ = 0;
    double startTime_ = 0;
    double waitUntil_ = -1;  // < 0: not waiting
    std::vector<std::string> errors_;
    std::string shot_;
};

}  // namespace qr
