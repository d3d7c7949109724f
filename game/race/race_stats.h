// RaceStats: what the online race did in this session, counted where it happens (the live-picture
// component, the race panel, the room's handlers) and read by the run summaries and the tests. Nothing in
// the game reads these back, so a missing count changes a line of output, never the race.
#pragma once

namespace qr {

struct RaceStatsCounters {
    int racesStarted = 0;  // SendStartGame taken
    int wins = 0;          // results given by the race panel
    int losses = 0;
    int abandoned = 0;        // races that ended in a disconnection
    int framesSent = 0;       // live pictures handed to the service
    int framesShown = 0;      // live pictures received, decoded to 60 x 80 and shown
    int framesRefused = 0;    // received but not a 60 x 80 JPEG within the size cap
    int messagesRefused = 0;  // race messages a receiver turned down (wrong sender, order or time)
};

struct RaceStats {
    static inline RaceStatsCounters counters;
    static void Clear() { counters = {}; }
};

}  // namespace qr
