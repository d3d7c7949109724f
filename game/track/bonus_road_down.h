// BonusRoadDown: a sinking platform of a bonus road. Touched by the hero it bounces (down, then back up),
// pauses, and then drops away; the hero's ground check asks whether it is dropping. Each time it becomes
// active (its segment laid again) it is back where it was made, whole, for the next pass.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class BonusRoadDown : public Component {
  public:
    Ref<GameObject> parentTran;
    Vec2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f;
    float timeDownEnd = 0.4f;
    float timeDownTrap = 2.0f;
    float speedDownStart = 16;
    float speedDownEnd = 8;
    float speedDownTrap = 70;
    bool statusRun = false;
    float runStart = 0;
    float runEnd = 0;
    float runTrap = 0;
    bool startRunStart = false;
    bool startRunEnd = false;
    bool startRunTrap = false;
    int percentPlay = 100;

    bool GetStatusTrap() const { return startRunTrap; }
    // The hero's collider touched the platform.
    void OnHeroTouch();

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Update() override;
    void StartTrap();

  private:
    GameObject* Moved() const;
    void MoveParent(float dy);

    bool restTaken_ = false;
    Vec3 rest_;  // the moving object's local position as made
};

}  // namespace qr
