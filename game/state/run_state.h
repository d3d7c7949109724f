// RunState: the run in progress and the working values around it. ResetGame puts the per-run values back
// before every run and RebornGame after a paid revival; the hero, the track streamer and the run's end
// change them during a run. Nothing here is saved.
#pragma once

#include <string>

#include "game/state/status_game.h"

namespace qr {

struct RunState {
    StatusGame statusGame = StatusGame::menu;
    float speedGame = 0.78f;
    float speedAddMoreUse = 1;
    int coinPlayer = 0;
    float scorePlayer = 0;
    int xPointPlayer = 1;
    int numberXpoint = 1;
    int timeSaveMe = 0;  // revivals used; the next costs 2^timeSaveMe keys
    int totalMysteryBox = 0;
    bool useSkis = false;
    bool usePower = false;
    bool useMagnet = false;
    bool useRocket = false;
    bool useJumper = false;
    bool useXPoint = false;
    bool useCable = false;
    bool useBonus = false;
    bool startBonusRoad = false;
    bool allowUseHoverbike = true;
    int distanceEnemy = 1;  // police chaser: 2 far, 1 near, 0 caught
    int stepGuide = 0;
    bool showScorePlay = false;
    bool autoTapPlay = false;
    bool runAffterDownBonus = false;
    bool runGameOverEffect = false;
    bool getPointFirst = false;
    float totalScoreNow = 0;  // score of the next rival to beat
    bool startViewOnline = false;
    std::string nextPageOpenBox = "ShowAchievement";
    bool newMissions = false;
    bool newChallenge = false;
    float pitchCoin = 0.95f;
    float oldTime = 0;
    float oldTimePlayCoin = 0;
    int oldTypeMessage = 2;

    std::string itemBonusViewAds =
        "Skis";  // what the next rewarded video grants: "Skis", "Key", "DoubleCoins"
};

}  // namespace qr
