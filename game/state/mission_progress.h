// MissionProgress: the progress of the mission and the challenge of the day in the current run and the
// records fetched for the next ones. The records in use are saved in PlayerProfile.
#pragma once

#include <string>
#include <vector>

namespace qr {

struct MissionProgress {
    int indexItemMissions = 0;
    int totalItemMissions = 0;
    int runItemMissions = 0;
    int indexBonusMissions = 0;
    int totalBonusMissions = 0;
    std::vector<std::string> listTextRequire;
    std::vector<std::string> listTextColect;
    int indexBonusChallenge = 0;
    int totalBonusChallenge = 0;
    bool autoGetMissions = true;
    bool autoGetChallenge = true;
    std::string dataMissionsNew;
    std::string dataChallengeNew;
};

}  // namespace qr
