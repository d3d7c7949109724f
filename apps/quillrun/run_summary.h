// The one-line JSON summary a headless run prints at its end: where the game stands and how far the
// track has streamed. Bots and end-to-end tests read it.
#pragma once

#include <string>

namespace qr {

class World;

std::string RunSummaryJson(const World& world);
// The online races of the session as JSON fields of the summary line (no braces): races started, results,
// live pictures sent, shown and refused, race messages refused, and the counters the next score post
// carries ("raceStarted":1,"raceWins":0,...).
std::string RaceSummaryFields();
// What the balloon rides and bonus roads did, as JSON members to append to a summary (each starting with
// ","): "scenes" (the track scenes entered, by name, in order) once a scene was swapped, and "prizes"
// (what the prize boxes paid, by reward) once one was opened; "" when neither happened, so summaries of
// runs without them are unchanged.
struct RunStatsCounters;
std::string RideSummaryJson(const RunStatsCounters& counters);
const char* StatusGameName(int statusGame);

}  // namespace qr
