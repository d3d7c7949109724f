// AnimationSystem: advances every enabled clip player and animator once a frame, after Update and the
// delayed calls, on game time or on unscaled time as each one asks. world.System<AnimationSystem>().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace qr {

class AnimationSystem;

// The common base of Animation and Animator: registers with the system while enabled and active.
class AnimationDriver : public Component {
  public:
    // Unscaled drivers keep moving at time scale 0 (the pause dialog, the resume countdown).
    virtual bool usesUnscaledTime() const = 0;
    // Moves by `deltaSeconds` of the driver's clock and writes the pose. The system calls it; tests and
    // tools may call it to step a driver by hand.
    virtual void Tick(float deltaSeconds) = 0;

  protected:
    // Derived classes that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;
    std::int32_t systemIndex_ = -1;
};

class AnimationSystem : public WorldSystem {
  public:
    explicit AnimationSystem(World& world);
    void AfterUpdate() override;

    std::size_t driverCount() const { return drivers_.size() - holes_; }

  private:
    friend class AnimationDriver;
    void Add(AnimationDriver* driver);
    void Remove(AnimationDriver* driver);
    void Compact();

    World& world_;
    std::vector<AnimationDriver*> drivers_;  // in the order they were enabled; null holes while iterating
    std::size_t holes_ = 0;
    bool iterating_ = false;
};

}  // namespace qr
