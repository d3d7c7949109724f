// EnemyController: the police officer behind the hero. It replays the hero's recorded positions and states
// timeDelayFollow physics steps later, so it runs in the hero's footsteps, and shows the police distance
// (Modules::run.distanceEnemy: 2 far, 1 near, 0 caught) by running near behind the hero or dropping back out
// of view. At the end of a run it plays its catch or stumble clip once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/runner/hero_controller.h"
#include "game/state/enemy_controller_api.h"

namespace qr {

class Animation;

class EnemyController : public IEnemyController {
  public:
    // aniIdleStart, aniRun, pointX and pointZNear are on IEnemyController.
    Ref<Animation> aniEnemy;  // the clip player on the chaser's model (taken from the object when unset)
    std::string aniJump = "Jump", aniFall = "Fall", aniStan = "Stan", aniAttack = "Attack";
    float numEditSpeed = 0.75f;  // speed factor of every clip played by state
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    Vec3 detalPoint;           // hero position − chaser position at the last restart
    int timeDelayFollow = 10;  // replay queue length in physics steps
    bool playAudio = true;
    std::vector<Vec3> stepHero;       // the hero's positions, one per physics step, oldest first
    std::vector<StatusHero> aniHero;  // the hero's states recorded with them
    int speedMoveNearFar = 15;        // near/far move speed per unit of track speed
    float pointZFar = -30;            // z when far (below pointZNear)
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    Ref<HeroController> myHero;
    Vec3 pointNewEnemy;  // follow target (x and y used)
    float speedMove = 1;
    float pointFinalMove = 1;
    int sightCheckMove = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void ReStart(bool firstStart) override;
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    float CallAniMenu(std::string_view aniClip, float speedAni) override;

    void CallAniNew(std::string_view aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    void PlayAnimation();
    void ReturnRunBasic();
    void MoveNearFarFollow();
    void RunMoveNearFarFollow();

  private:
    bool Paused() const;
    void SetChildrenActive(bool value);
    Animation* player() const { return aniEnemy.Get(); }
};

}  // namespace qr
