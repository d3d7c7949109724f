#include "engine/physics/collider.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace qr {

Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return body_;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

namespace {
// Bit for bit, so a remembered box is only ever the one the same inputs would make (-0 and 0 differ, a
// NaN equals itself): each float's bits are compared, not their values.
bool Same(const Vec3& a, const Vec3& b) {
    const auto bits = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}
}  // namespace

Bounds Collider::bounds() const {
    Vec3 a, b;
    ShapeValues(a, b);
    const std::uint32_t version = transform()->worldVersion();
    if (!remembers_ || version != rememberedVersion_ || !Same(a, rememberedShapeA_) ||
        !Same(b, rememberedShapeB_)) {
        remembered_ = ComputeWorldBounds();
        rememberedVersion_ = version;
        rememberedShapeA_ = a;
        rememberedShapeB_ = b;
        remembers_ = true;
    }
    return remembered_;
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
