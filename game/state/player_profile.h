// PlayerProfile: what the player owns and has earned: totals, unlocks, upgrade levels, the track position to
// resume and the one-time flags. Loaded at start-up from the saved-values table (saved_values.h) and written
// back through it at every change; the shop, the run's end and the pickups change it.
#pragma once

#include <string>
#include <vector>

namespace qr {

struct PlayerProfile {
    int versionCode = 2;  // data version; a different saved version discards the saved track position
    int totalKey = 10;
    int totalCoin = 0;
    float totalScore = 100;  // best score
    int totalSkis = 5;       // hoverboards owned
    int totalScoreBooster = 0;
    int totalHeadStart = 0;
    std::string codeHeroUse = "001";
    std::string codeSkisUse = "001";
    std::vector<std::string> listHeroUnlock{"001"};
    std::vector<std::string> listSkisUnlock{"001"};
    int levelUpgradePower = 0;
    int levelUpgradeMagnet = 0;
    int levelUpgradeRocket = 0;
    int levelUpgradeXPoint = 0;
    int levelUpgradeCable = 0;
    int levelUpgradeSkis = 0;
    std::string bonusFacebook = "No";  // "Yes" once the social log-in reward was paid
    int coinMaxInvite = 5000;          // invite coins still obtainable today
    int clickRate = 0;                 // 1 once the rating page was opened
    std::string gameGuide = "YES";     // "YES" while the swipe tutorial is still to be played
    int bonusFirst = 0;
    int bonusWin = 0;
    int totalWin = 0;
    std::string namePlayOnline;
    std::string nameRoomOnline;
    int indexTypeTerrain = 0;  // saved track position: scene index
    int indexRunTerrain = 0;   // saved track position: segment index
    float pointRunTerrain = 0;
    float pointHeroTerrain = 0;
    std::string listCodeTerrain;  // segment codes on the track, nearest first, joined by ";"
    std::string dataMissionsUse;
    std::string dataChallengeUse;
    std::string dataMissionsOld;
    std::string dataChallengeOld;
    // The local day the last new day of missions and challenges began ("SaveOldDay").
    int oldDay = 1, oldMonth = 1, oldYear = 2000;
    // The country score posts carry and the country list asks for ("CodeCountry"); "" until one is chosen.
    std::string codeCountry;
    int totalUseGame = 0;  // launches, at most 1000
    // The key of this device's social profile, handed over by its first login ("" until then). The score
    // server keeps only its hash; the key stays in the player's own data folder like the rest of the game.
    std::string socialKey;
    // Friends brought by the player's invitations whose coins have been paid.
    int invitesPaid = 0;
};

}  // namespace qr
