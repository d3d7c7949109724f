// RaceState: the online race's players and its result counters, which go to the score server with the next
// score post. The counters are saved ("SaveRaceNow"): a "Done" reply takes away what that post carried, so
// quitting before a post succeeds loses nothing.
#pragma once

#include <string>
#include <vector>

namespace qr {

struct RaceState {
    std::vector<std::string> listNamePlayer;  // index 0 is the room's master
    int winNow = 0;
    int loseNow = 0;
    int failNow = 0;
};

}  // namespace qr
