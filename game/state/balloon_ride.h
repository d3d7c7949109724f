// IBalloonRide: the balloon ride and the bonus road as the runner steps them. The hero hands over at the
// points where its own movement meets the two rides: the pickups, the end of the lift clip, its frame step
// while it hangs from the balloon, the landing, the top of the bonus-road take-off, the prize box and the
// ways off the road. The ride (game/runner/balloon_ride.h) does the rest: the scene swaps, the camera, the
// chaser, the fog, the music and the effect panel.
#pragma once

#include <string_view>

namespace qr {

class GameObject;
class HeroController;

class IBalloonRide {
  public:
    static constexpr std::string_view kServiceName = "balloon ride";
    virtual ~IBalloonRide() = default;

    // ---- the balloon ----
    // The balloon pickup touched: the hero snaps to it and takes the balloon in hand (a fresh one).
    virtual void TakeBalloon(HeroController& hero, GameObject& pickup) = 0;
    // Its effect (RunFunctionItem): flights end, the state is flyScene and the lift clip plays.
    virtual void StartBalloon(HeroController& hero, float pointXItems) = 0;
    // The lift clip has finished: the ride up begins (FlyBalloon).
    virtual void FlyBalloon(HeroController& hero) = 0;
    // The ride's per-frame step while the hero hangs from the balloon (RunFlyBalloon).
    virtual void RunFlyBalloon(HeroController& hero) = 0;
    // The hero came down on `ground`: the landing clip, the balloon left behind on it.
    virtual void LandBalloon(HeroController& hero, GameObject& ground) = 0;

    // ---- the bonus road ----
    // The bonus-road pickup's effect: power-ups end and the take-off jump starts.
    virtual void StartBonusRoad(HeroController& hero, float pointXItems) = 0;
    // At the top of the take-off, every frame: hidden while the road is laid, held at the height. True
    // once the road has begun (the state is play again): the hero then drops as from any jump.
    virtual bool HoldAtBonusTop(HeroController& hero) = 0;
    // The prize box at the road's end (only while on the road): its reward, then the way down.
    virtual void OpenBonusBox(HeroController& hero) = 0;
    // Leaves the bonus road: typeDown 0 the hero fell off, 1 crashed, 2 reached the prize box.
    virtual void SetDownBonusRoad(HeroController& hero, int typeDown) = 0;
};

}  // namespace qr
