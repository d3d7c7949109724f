/*
 * Builds the JSON text of the summary by reading the world, the current terrain controller and the
 * global game state. RunSummaryJson formats the fixed fields first, then joins on the track codes,
 * the race fields and the ride fields, and closes the brace. The pieces share out the commas
 * between them: the race fields have none at either end, while the ride fields each start with
 * their own, so the order of joining matters.
 */
#include "apps/quillrun/run_summary.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/race/race_stats.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/run_stats.h"
#include "game/track/terrain_controller.h"
#include "game/track/track_content.h"
#include "scenes/game_scenes.h"

namespace qr {

const char* StatusGameName(int statusGame) {
    // The position in this table is the number RunSummaryJson gets by casting
    // Modules::run.statusGame, so the names must stay in that enum's order and the bound below
    // must match their count. 0 gives "menu"; -1 or 8 gives "unknown".
    static const char* const kNames[] = {"menu",     "start", "play",        "pause",
                                         "flyScene", "over",  "bonusEffect", "stop"};
    return statusGame >= 0 && statusGame < 8 ? kNames[statusGame] : "unknown";
}

std::string RideSummaryJson(const RunStatsCounters& counters) {
    std::string out;
    if (counters.sceneCount > 0) {
        const TrackContent* content = LoadedTrackContent();
        out += ",\"scenes\":[";
        for (int i = 0; i < counters.sceneCount; ++i) {
            const int index = counters.scenes[static_cast<std::size_t>(i)];
            // With no track content loaded, or an index outside its scenes, the number itself is
            // written in quotes: index 7 becomes "7", so the array holds strings either way.
            const bool named = content && index >= 0 && index < static_cast<int>(content->scenes.size());
            // Scene names are authored words (letters and digits): no escaping needed.
            out += std::string(i ? "," : "") + "\"" +
                   (named ? content->scenes[static_cast<std::size_t>(index)].name : std::to_string(index)) +
                   "\"";
        }
        out += "]";
    }
    if (counters.prizeBoxes > 0) {
        // The names are matched to counters.prizes by position, so both must keep the same order
        // of rewards.
        static constexpr const char* kRewards[RunStatsCounters::kRewardKinds] = {
            "coins", "keys", "hoverboards", "headStarts", "scoreBoosters"};
        out += ",\"prizes\":{\"boxes\":" + std::to_string(counters.prizeBoxes);
        // Rewards that paid nothing are left out: two boxes that paid 30 coins in all give
        // ,"prizes":{"boxes":2,"coins":30}.
        for (std::size_t kind = 0; kind < RunStatsCounters::kRewardKinds; ++kind)
            if (counters.prizes[kind] > 0)
                out += ",\"" + std::string(kRewards[kind]) + "\":" + std::to_string(counters.prizes[kind]);
        out += "}";
    }
    return out;
}

std::string RunSummaryJson(const World& world) {
    long long segmentsPlaced = 0, segmentsRecycled = 0;
    std::size_t segmentsOnTrack = 0;
    // The segments on the track, nearest first, and where the nearest stands: a restart must show the same.
    std::string codes;
    // Without a terrain controller, or with an empty list or a null first entry, this stays 0 and
    // is printed as 0.000.
    double nearestZ = 0;
    if (TerrainController* terrain = TerrainController::current.Get()) {
        segmentsOnTrack = terrain->listShowTerrain.size();
        segmentsPlaced = terrain->segmentsPlaced;
        segmentsRecycled = terrain->segmentsRecycled;
        codes = terrain->GetListCodeTerrainNow();
        if (!terrain->listShowTerrain.empty() && terrain->listShowTerrain.front())
            nearestZ = terrain->listShowTerrain.front()->transform()->position().z;
    }
    // Holds the fields of limited length only. The segment codes grow with the track, so they are
    // joined on later as a std::string and cannot be cut off by this buffer.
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
           std::string(Languages::Code(Modules::settings.indexLanguage)) + "\"," + RaceSummaryFields() +
           RideSummaryJson(RunStats::counters) + "}";
}

std::string RaceSummaryFields() {
    const RaceStatsCounters& c = RaceStats::counters;
    const RaceState& race = Modules::race;
    // The labels take 170 characters and eleven 32-bit numbers at most 11 each, so the longest
    // line is 170 + 121 = 291 characters. Count again when adding a field.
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
