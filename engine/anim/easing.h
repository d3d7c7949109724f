// Easing curves for tweens and clip keys: each maps progress 0..1 to an eased 0..1, exact at both ends.
#pragma once

#include <cstdint>

namespace qr {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,  // overshoots a little past 1, then settles (dialog pop-in)
    OutElastic,
};

// Progress outside 0..1 is clamped first, so a late or early sample never runs past the curve's ends.
float ApplyEase(Ease ease, float t);

}  // namespace qr
