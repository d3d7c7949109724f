// IBalloonRide: the balloon ride and the bonus road as the runner steps them: the ride's per-frame step
// and the way down from the bonus road.
#pragma once

#include <string_view>

namespace qr {

class HeroController;

class IBalloonRide {
  public:
    static constexpr std::string_view kServiceName = "balloon ride";
    virtual ~IBalloonRide() = default;

    // The balloon's per-frame step while the hero hangs from it (RunFlyBalloon).
    virtual void RunFlyBalloon(HeroController& hero) = 0;
    // The descent from or end of the bonus road: typeDown 0 the road ran out under the hero, 1 a crash on it.
    virtual void SetDownBonusRoad(HeroController& hero, int typeDown) = 0;
};

}  // namespace qr
