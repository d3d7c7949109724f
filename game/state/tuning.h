// Tuning: the game's constants, set before anything runs and never changed by play (tests may adjust them).
#pragma once

#include <string>

#include "engine/core/math.h"

namespace qr {

struct Tuning {
    float maxSpeedGame = 1.5f;
    float moreSpeedAni = 0;
    float maxSpeedAni = 1.75f;
    Vec2 timeUseSkis{10, 12};
    Vec2 timeUsePower{5, 10};
    Vec2 timeUseMagnet{5, 10};
    Vec2 timeUseRocket{5, 10};
    Vec2 timeUseXPoint{5, 10};
    Vec2 timeUseCable{5, 10};
    int maxLevelItem = 10;
    float timeAddPerLevel = 3;
    int maxHoverboard = 9999;
    int maxHeadstart = 10;
    int maxScorebooster = 7;
    int timeFarEnemy = 5;
    float speedSlowCollider = 0;
    float speedAddUseRocket = 2;
    float rangeReborn = 100;
    // A moving barrier sets off once its near end is within this z distance: at length 40, its
    // centre is then at 120.
    float rangeRunObj = 100;
    float rangeShowCoin = 50;
    float rangeTakeOff = 30;
    // How far a barrier's far end must pass behind z = 0 before it hides: at length 40 with no
    // farMoreHide, its centre is then at -30.
    float rangeHireBack = 10;
    float timeShowChest = 1.5f;
    int coinBonusInvite = 300;
    float requestTime = 0.1f;
    float maxTime = 10;
    Vec2 numberSkisBonus{1, 3};
    Vec2 numberKeyBonus{1, 2};
    Vec2 KTCScenes{480, 800};
    float maxPitchCoin = 0.95f;
    float minPitchCoin = 0.75f;
    float numChangePith = 0.04f;
    // Held as text, so the leading zeros are part of the code.
    std::string codeSkisReward = "002";
    std::string codeHeroReward = "002";
    // A light grey: 0.921569 is 235 / 255.
    Color colorListLine{0.921569f, 0.921569f, 0.921569f, 1};
};

}  // namespace qr
