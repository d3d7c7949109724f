// The police chaser as the main screen drives it: its menu clips, the walk to its start mark in the start
// intro, and the start of the chase. The chaser controller derives from it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace qr {

class IEnemyController : public Component {
  public:
    float pointX = 0;       // the chaser's x after a restart
    float pointZNear = -6;  // its z when near the hero
    std::string aniIdleStart = "IdleStart";
    std::string aniRun = "Run";

    // Plays a display clip; returns its play time in seconds (0 when it cannot play).
    virtual float CallAniMenu(std::string_view clip, float speedAni) = 0;
    // Begins following the hero.
    virtual void ReStart(bool firstStart) = 0;
};

}  // namespace qr
