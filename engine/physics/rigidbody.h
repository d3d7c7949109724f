// Rigidbody: the one dynamic body (the hero). The physics step integrates its velocity, moves its
// transform, pushes it out of solid boxes and reports its contacts and trigger entries. Its transform
// stays the truth: game code may set the position between steps and the step starts from there.
#pragma once

#include "engine/core/component.h"

namespace qr {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass-dependent, spread over the next step
    Acceleration,    // mass-independent, spread over the next step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Component {
  public:
    // Kinematic: moved only by game code; never pushed, no gravity, still reports contacts and triggers.
    bool isKinematic = false;
    bool useGravity = true;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    float mass = 1;
    // The run axis is locked: the track moves toward the body, never the body along it.
    bool lockPositionZ = true;

    Vec3 velocity() const { return velocity_; }
    // Setting a velocity wakes the body.
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // A sleeping body keeps still (no gravity, no velocity) until woken; it is still pushed out of boxes
    // and still reports contacts.
    void Sleep();
    void WakeUp() { sleeping_ = false; }
    bool IsSleeping() const { return sleeping_; }

    // Where a renderer should draw the body between two steps (alpha 0..1 past the last step) when
    // interpolation is on; the transform itself always holds the stepped position.
    Vec3 InterpolatedPosition(float alpha) const;

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 pendingAcceleration_;  // from Force and Acceleration, applied by the next step
    Vec3 previousPosition_;
    Vec3 steppedPosition_;
    bool sleeping_ = false;
    bool hasStepped_ = false;
};

}  // namespace qr
