#include "apps/quillrun/run_summary.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/race/race_stats.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/track/terrain_controller.h"

namespace qr {

const char* StatusGameName(int statusGame) {
    static const char* const kNames[] = {"menu",     "start", "play",        "pause",
                                         "flyScene", "over",  "bonusEffect", "stop"};
    return statusGame >= 0 && statusGame < 8 ? kNames[statusGame] : "unknown";
}

std::string RunSummaryJson(const World& world) {
    long long segmentsPlaced = 0, segmentsRecycled = 0;
    std::size_t segmentsOnTrack = 0;
    // The segments on the track, nearest first, and where the nearest stands: a restart must show the same.
    std::string codes;
    double nearestZ = 0;
    if (TerrainController* terrain = TerrainController::current.Get()) {
        segmentsOnTrack = terrain->listShowTerrain.size();
        segmentsPlaced = terrain->segmentsPlaced;
        segmentsRecycled = terrain->segmentsRecycled;
        codes = terrain->GetListCodeTerrainNow();
        if (!terrain->listShowTerrain.empty() && terrain->listShowTerrain.front())
            nearestZ = terrain->listShowTerrain.front()->transform()->position().z;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"scene\":\"%s\",\"state\":\"%s\",\"score\":%.2f,\"speed\":%.4f,\"coins\":%d,"
                  "\"segmentsPlaced\":%lld,\"segmentsRecycled\":%lld,\"segmentsOnTrack\":%zu,\"time\":%.3f,"
                  "\"frames\":%llu,",
                  world.activeScene().c_str(), StatusGameName(static_cast<int>(Modules::run.statusGame)),
                  static_cast<double>(Modules::run.scorePlayer), static_cast<double>(Modules::run.speedGame),
                  Modules::run.coinPlayer, segmentsPlaced, segmentsRecycled, segmentsOnTrack,
                  static_cast<double>(world.time().time()),
                  static_cast<unsigned long long>(world.time().frameCount()));
    char nearest[64];
    std::snprintf(nearest, sizeof nearest, "%.3f", nearestZ);
    // Segment codes are authored names (letters and digits), so they need no escaping in JSON.
    return std::string(line) + "\"track\":\"" + codes + "\",\"nearestZ\":" + nearest + ",\"language\":\"" +
           std::string(Languages::Code(Modules::settings.indexLanguage)) + "\"," + RaceSummaryFields() + "}";
}

std::string RaceSummaryFields() {
    const RaceStatsCounters& c = RaceStats::counters;
    const RaceState& race = Modules::race;
    char line[384];
    std::snprintf(line, sizeof line,
                  "\"raceStarted\":%d,\"raceWins\":%d,\"raceLosses\":%d,\"raceAbandoned\":%d,"
                  "\"raceFramesSent\":%d,\"raceFramesShown\":%d,\"raceFramesRefused\":%d,"
                  "\"raceMessagesRefused\":%d,\"winNow\":%d,\"loseNow\":%d,\"failNow\":%d",
                  c.racesStarted, c.wins, c.losses, c.abandoned, c.framesSent, c.framesShown, c.framesRefused,
                  c.messagesRefused, race.winNow, race.loseNow, race.failNow);
    return line;
}

}  // namespace qr
