// Minimal dialogs and transitions that let the main scene run before their real components exist, and a
// hero that only counts what the main screen asks of it (for the main screen's own tests). Each keeps only
// what the main screen needs and counts the calls it gets, so a headless run shows what the player's input
// did. The real components replace them in the scene builder.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/core/pages_api.h"
#include "game/state/enemy_controller_api.h"
#include "game/state/hero_controller_api.h"
#include "game/state/lanes.h"
#include "game/state/scene_components.h"

namespace qr {

// Clip lengths in seconds by clip name, for characters without a clip player yet.
using ClipLengths = std::map<std::string, float, std::less<>>;

// A hero that only counts what the main screen asks of it: the main screen's own tests register it as
// "Hero001" (after the scenes) to check the touch-to-move rules apart from the real runner.
void RegisterStandInHeroTemplate(World& world);

class StandInHero : public IHeroController {
  public:
    ClipLengths clipLengths;
    float laneWidth = Lanes::kWidth;
    int lane = 0;  // -1, 0, 1
    int moveLeftCount = 0, moveRightCount = 0, moveUpCount = 0, moveDownCount = 0, useSkisCount = 0;
    int restartCount = 0;
    int onlyShowMenu = 1;
    bool lastCheckMoreMove = false;
    std::string lastClip;

    void MoveLeft(bool checkMoreMove) override;
    void MoveRight(bool checkMoreMove) override;
    void MoveUp(bool checkMoreMove) override;
    void MoveDown(bool checkMoreMove) override;
    void UseSkis() override;
    float CallAniMenu(std::string_view clip, float speedAni, bool loopAni) override;
    void SetupShowMenu(int indexValue) override { onlyShowMenu = indexValue; }
    void ReStart() override;
    float GetGroundNear() override { return 0; }
    void MakePowerUpProps() override {}  // it carries no props

  private:
    void ChangeLane(int step);
};

class StandInEnemy : public IEnemyController {
  public:
    ClipLengths clipLengths;
    int restartCount = 0;
    std::string lastClip;

    float CallAniMenu(std::string_view clip, float speedAni) override;
    void ReStart(bool) override { ++restartCount; }
};

// Named transitions of an object, standing in for its animator: a trigger with an entry calls it back
// after the transition's length (game time), as an animation event at the end of the state would.
class TransitionStandIn : public ITransitionTarget {
  public:
    struct Transition {
        float seconds = 0;
        std::function<void()> onEnd;
    };
    std::map<std::string, Transition, std::less<>> transitions;
    std::string lastTrigger;

    void SetTrigger(std::string_view trigger) override;
    void FinishTransition();

  private:
    std::string pending_;
};

}  // namespace qr
