/*
 * Changes a body's motion between physics steps: instant changes go straight into the velocity,
 * while continuous ones gather in pendingAcceleration_ until the next step.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace qr {

void Rigidbody::SetVelocity(Vec3 v) {
    velocity_ = v;
    sleeping_ = false;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // A mass of 1e-6 or less counts as 1, which avoids a division by zero. With mass 2, an Impulse
    // of 10 adds 5 to the velocity.
    const float invMass = mass > 1e-6f ? 1.0f / mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force * invMass;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force * invMass;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    sleeping_ = false;
}

void Rigidbody::Sleep() {
    velocity_ = Vec3::Zero();
    angularVelocity_ = Vec3::Zero();
    // Dropped as well, or a force added before the sleep would still act after waking.
    pendingAcceleration_ = Vec3::Zero();
    sleeping_ = true;
}

Vec3 Rigidbody::InterpolatedPosition(float alpha) const {
    // Before the first step there are no two stepped positions to blend.
    if (!hasStepped_ || interpolation == RigidbodyInterpolation::None) return transform()->position();
    return Vec3::Lerp(previousPosition_, steppedPosition_, alpha);
}

void Rigidbody::OnEnable() {
    world().System<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

}  // namespace qr
