#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace qr {

Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return body_;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    world().System<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

Bounds BoxCollider::ComputeWorldBounds() const {
    const Mat4& m = transform()->LocalToWorldMatrix();
    const Vec3 c = m.MultiplyPoint(center);
    const Vec3 h = size * 0.5f;
    // The box around the transformed box: each world axis gathers the absolute local axes that feed it.
    Vec3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.m[0][row]) * std::fabs(h.x) + std::fabs(m.m[1][row]) * std::fabs(h.y) +
                 std::fabs(m.m[2][row]) * std::fabs(h.z);
    return {c - e, c + e};
}

}  // namespace qr
