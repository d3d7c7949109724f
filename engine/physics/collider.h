// Colliders: the shapes the physics step and queries see. A collider takes part only while it is enabled
// on an active object, so hidden segments cost nothing. Its world box follows the transform (position,
// scale, parents) and is refreshed by every physics step.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collision.h"

namespace qr {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    // A trigger reports entries (OnTriggerEnter) and is never solid: no separation, no contact, no ray hit.
    bool isTrigger = false;

    // The world box as the transform stands now (not the one from the last step). It is remembered until
    // the transform or the shape changes: the track moves every frame, most other things do not.
    Bounds bounds() const;
    // The body this collider moves with: a Rigidbody on its object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // True while the physics world knows this collider (enabled on an active object).
    bool isRegistered() const { return physics_ != nullptr; }
    // Registration order in the physics world; events and query results are ordered by it.
    std::uint32_t registrationSerial() const { return serial_; }

    void OnEnable() final;
    void OnDisable() final;

  protected:
    virtual Bounds ComputeWorldBounds() const = 0;
    // The shape's own values (a box's centre and size), compared to tell when the box must be made again.
    virtual void ShapeValues(Vec3& a, Vec3& b) const = 0;

  private:
    friend class PhysicsWorld;
    mutable Bounds remembered_;                         // the world box as last worked out ...
    mutable std::uint32_t rememberedVersion_ = 0;       // ... at this transform version ...
    mutable Vec3 rememberedShapeA_, rememberedShapeB_;  // ... and these shape values
    mutable bool remembers_ = false;
    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;  // attached body as of the last registration change
    Bounds current_;             // world box of the last sync
    Bounds atLastStep_;          // world box at the end of the last step (the "before" of the next one)
    std::uint32_t serial_ = 0;
};

// A box with a centre and size in the object's local frame. Rotations of 0/90/180/270 degrees are exact;
// other rotations give the box around the turned box.
class BoxCollider : public Collider {
  public:
    Vec3 center = Vec3::Zero();
    Vec3 size = Vec3::One();

  protected:
    Bounds ComputeWorldBounds() const override;
    void ShapeValues(Vec3& a, Vec3& b) const override {
        a = center;
        b = size;
    }
};

}  // namespace qr
