/*
 * Steps a light through its looks on a timer that each ChangeLight sets again, so every interval
 * is a fresh random draw from timeChange.
 */
#include "game/track/change_light_fence.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace qr {

void ChangeLightFence::Start() {
    lightRedNow = true;  // the red state, without touching the look
    ScheduleNext();
}

void ChangeLightFence::ScheduleNext() {
    Invoke(&ChangeLightFence::ChangeLight, random().Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const std::string& look) {
    currentLook_ = look;
    if (applyLook && surface) applyLook(*surface, look);
}

void ChangeLightFence::ChangeLight() {
    if (lightRedNow) {
        lightRedNow = false;
        lightYellowNow = false;
        Show(lightGreen);
    } else if (!lightYellow.empty() && !lightYellowNow) {
        // The flag stays set until the next green, so yellow shows once per cycle; with no yellow
        // look, green goes straight to red.
        lightYellowNow = true;
        Show(lightYellow);
    } else {
        lightRedNow = true;
        Show(lightRed);
    }
    ScheduleNext();
}

}  // namespace qr
