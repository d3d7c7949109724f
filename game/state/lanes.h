// The track's three lanes, defined once for the hero, the track content, the scenery and the bot: lane
// -1 is the left one, 0 the middle, 1 the right, and lane i lies at x = i × kWidth. Arrays over the lanes
// are indexed by Slot(lane), 0 to 2 from the left.
#pragma once

#include <algorithm>
#include <cmath>

namespace qr {

struct Lanes {
    static constexpr int kLeft = -1;
    static constexpr int kMiddle = 0;
    static constexpr int kRight = 1;
    static constexpr int kCount = 3;
    static constexpr float kWidth = 5.0f;  // track units between lane centres

    static constexpr float X(int lane) { return static_cast<float>(lane) * kWidth; }
    // The lane whose centre is nearest to x (outside the track: the outer lane on that side).
    static int Nearest(float x) {
        return std::clamp(static_cast<int>(std::lround(x / kWidth)), kLeft, kRight);
    }
    static constexpr int Slot(int lane) { return lane - kLeft; }
    static constexpr int FromSlot(int slot) { return slot + kLeft; }
};

}  // namespace qr
