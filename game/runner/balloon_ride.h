// BalloonRide: the two pickups that take the runner out of the normal run and change the scene under it
// (the "balloon ride" service, on the main camera).
//
// The balloon: the hero takes a balloon (a copy of `balloonTemplate` in its hands), plays the lift clip,
// rises to its balloonHeight while the camera rises and looks up and the fog thins; at the top the track
// becomes another normal scene; after timeFlying the hero lets go, falls, and lands on the new scene, where
// the balloon is left behind and goes 3 s later on a timer of its own (a crash, a revival or the end of a
// race, which cancel the hero's timers, cannot keep it; a second balloon is never the one that goes). The
// balloons are made once (kBalloons of them) and shown, moved and hidden, never made during a run.
//
// The bonus road: the hero jumps to jumpBonusHeight while the effect panel covers the screen; hidden up
// there it waits while the track is laid as a bonus road that scrolls backward, the camera looks at it from
// above and the bonus music plays; when the road turns forward the hero drops onto it. Falling off, a crash
// or the prize box at its end covers the screen again and brings the hero back, from above, onto the normal
// scene it left. Both waits for the covered screen are bounded (kMaxCoverWait): a panel whose animation
// never reaches its covered state delays the ride, it never strands the hero.
//
// Every delayed step checks that the run it belongs to is still the one being played (the same hero, the
// same state), so a run reset in the middle of a ride ends it quietly.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/balloon_ride.h"

namespace qr {

class Random;
class TerrainController;

class BalloonRide : public Component, public IBalloonRide {
  public:
    // The effect panel's state in which the screen is covered.
    static constexpr const char* kCoveredState = "BGEffectBonusRoadShow";
    // The longest wait for the covered screen, in seconds of game time.
    static constexpr float kMaxCoverWait = 3.0f;
    // How long a landed balloon stays on the track.
    static constexpr float kBalloonStays = 3.0f;
    // The camera's overview of a bonus road (position and angles in degrees) and its follow time after.
    static constexpr Vec3 kRoadViewPoint{0, 19.5f, -5.5f};
    static constexpr Vec3 kRoadViewAngle{25, 0, 0};
    // The prize box's rewards by the drawn kind (1 keys, 2 hoverboards, 3 head starts, 4 score boosters).
    static constexpr int kPrizeAmounts[5] = {0, 15, 15, 10, 7};

    // The template of the balloon the hero carries.
    std::string balloonTemplate = "HotAirBalloon";
    // How far the camera's offset rises during the ride.
    Vec3 balloonCameraRise{0, 3, 0};
    // Balloons made at the start: one in the hero's hands and one left behind at most, and a spare.
    static constexpr int kBalloons = 3;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TakeBalloon(HeroController& hero, GameObject& pickup) override;
    void StartBalloon(HeroController& hero, float pointXItems) override;
    void FlyBalloon(HeroController& hero) override;
    void RunFlyBalloon(HeroController& hero) override;
    void LandBalloon(HeroController& hero, GameObject& ground) override;
    void StartBonusRoad(HeroController& hero, float pointXItems) override;
    bool HoldAtBonusTop(HeroController& hero) override;
    void OpenBonusBox(HeroController& hero) override;
    void SetDownBonusRoad(HeroController& hero, int typeDown) override;

    // The prize box's reward kind, 1 to 4, each with a quarter's chance.
    static int DrawPrizeKind(Random& random);
    // The balloon's drop (the top has been held for timeFlying).
    void SetFallBalloon(HeroController& hero);
    // The delayed step of the way off the bonus road: back to a normal scene once the screen is covered.
    void CheckEffectBonusDone();

  private:
    // Hides or shows everything the hero shows (its children and its shadow).
    static void ShowHero(HeroController& hero, bool shown);
    // The chaser that follows `hero`; null when there is none.
    static class EnemyController* ChaserOf(HeroController& hero);
    static TerrainController* Terrain();
    static bool PanelCovers();
    // The scene swap, counted for the run's summary.
    static void SwapScene(TerrainController& terrain, bool bonus);

    // A balloon of the pool and, once it has been left behind, when it goes (game time; < 0 while held or
    // free).
    struct Balloon {
        Ref<GameObject> object;
        double goesAt = -1;
    };
    Balloon* FreeBalloon();
    void PutAway(Balloon& balloon);

    Balloon balloons_[kBalloons];
    Ref<HeroController> leaving_;  // the hero on its way off the bonus road
    double coverAskedAt_ = 0;      // when the covered screen was asked for (game time)
};

}  // namespace qr
