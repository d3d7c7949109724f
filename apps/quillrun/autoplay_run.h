// The game playing itself without a window: the bot plays run after run for a span of game time, and each
// finished run becomes one line of JSON. Everything is stepped in fixed frames from one seed, with a fixed
// device clock, no sound and no threads, so the same seed prints the same lines, byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "apps/quillrun/command_line.h"
#include "engine/core/ref.h"
#include "game/state/run_stats.h"

namespace qr {

class AutoplayBot;
class GameObject;
class World;

// One run as the summary line tells it.
struct AutoplayRunRecord {
    std::uint64_t seed = 0;
    int index = 0;  // 0 for the first run of the session
    float score = 0;
    int coins = 0;
    double distance = 0;    // world units the track moved toward the hero during play
    double duration = 0;    // game seconds from the start of play to the end of the run (revivals included)
    bool finished = false;  // false: the session's time ran out during the run
    RunStatsCounters counters;  // stumbles, crashes by kind, pickups by kind, revivals (as reported)
    int crashesSeen = 0;        // falls from play into over that the session itself saw
    int revivalsSeen = 0;       // returns from over into play within the run
    // Each flight (jetpack, trampoline, hoverbike) of the run: the flight coins laid and taken meanwhile.
    struct Flight {
        int laid = 0, taken = 0;
    };
    static constexpr std::size_t kMaxFlights = 32;
    std::array<Flight, kMaxFlights> flights{};
    std::size_t flightCount = 0;
};

// The JSON line of a run (no newline).
std::string AutoplayRunJson(const AutoplayRunRecord& run);

// Drives a world: scenes, the bot, the run bookkeeping. The caller steps it frame by frame, so the
// benchmark can time single frames of the same thing the command line runs.
class AutoplaySession {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    AutoplaySession(World& world, std::uint64_t seed);

    // Registers the scenes, loads the first one and installs the bot. Call once. `registerMore` runs after
    // the game's templates are registered, so a test can put its own template in place of one.
    void Start(const std::function<void(World&)>& registerMore = {});
    // One frame of the game, then the run bookkeeping; calls onRunEnd when a run has ended.
    void StepFrame();
    // The run in progress, reported as unfinished (the session's time is up). Nothing when none runs.
    void FinishOpenRun();

    std::function<void(const AutoplayRunRecord&)> onRunEnd;
    // Play as a player who has done the swipe tutorial (the bot can play the tutorial, but its runs have
    // no obstacles and no score). Set before Start.
    bool skipTutorial = true;

    AutoplayBot& bot() { return *bot_; }
    int runsEnded() const { return runsEnded_; }
    bool inRun() const { return inRun_; }

  private:
    void BeginRun();
    void EndRun(bool finished);
    void TrackDistance();
    void TrackFlights();

    World& world_;
    std::uint64_t seed_;
    AutoplayBot* bot_ = nullptr;
    int lastState_ = 0;
    bool inRun_ = false;
    int runsEnded_ = 0;
    double playStartedAt_ = 0;
    AutoplayRunRecord run_;
    Ref<GameObject>
        distanceMark_;  // the newest segment: it moves with the track and is never the next recycled
    float distanceMarkZ_ = 0;
    bool flying_ = false;
    AutoplayRunRecord::Flight flightStart_;  // the flight counters when the flight began
};

// --headless --autoplay: plays until `line.seconds` of game time (60 when not given), printing one JSON
// line per run and a last line with the totals. Returns the exit code.
int RunAutoplay(World& world, const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace qr
