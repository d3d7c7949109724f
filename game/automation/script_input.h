// Scripted input: the player that feeds a script (script_format.h) into PointerInput frame by frame.
// Headless runs, bots and end-to-end tests drive the real game with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/automation/script_format.h"

namespace qr {

class PointerInput;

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
    // Problems met while playing (a button that is not there, a scene that never came), each naming the
    // script's file and line.
    const std::vector<std::string>& errors() const { return errors_; }
    // The picture a "shot NAME" line asks for in this frame ("" when none); a screenshot run saves it.
    const std::string& shotThisFrame() const { return shot_; }

    void BeginFrame() override;

  private:
    Vec2 ToWindow(Vec2 reference) const;
    std::string Where(const ScriptEvent& event) const;  // "run.txt: line 4: " for messages
    void Rewind();                                      // from the first event, timed from now

    World& world_;
    Script script_;
    std::size_t index_ = 0;
    double startTime_ = 0;
    double waitUntil_ = -1;  // < 0: not waiting
    std::vector<std::string> errors_;
    std::string shot_;
};

}  // namespace qr
