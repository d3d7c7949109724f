// What the physics step reports to components: a contact (Collision, with its points) and a ray hit.
#pragma once

#include <array>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qr {

class Collider;
class GameObject;
class Rigidbody;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct ContactPoint {
    Vec3 point;            // world space, on the shared face, at the centre of the touching patch
    Vec3 normal;           // unit, pointing from the other side toward the receiver
    float separation = 0;  // negative while the two overlap
};

// One contact as the receiving component sees it: "other" is always the far side of the pair.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Ref<Collider> collider;      // the other side's collider
    Ref<GameObject> gameObject;  // the other side's object: its body's object when it has a body
    Ref<Rigidbody> rigidbody;    // the other side's body, or null
    Ref<Collider> thisCollider;  // the receiver's own collider in this pair
    ObjectId otherId;            // id of `gameObject`; a key that stays valid after the object is destroyed
    Vec3 relativeVelocity;       // other side's velocity minus the receiver's
    int contactCount = 0;        // 0 for a contact that ended
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;  // of the face the ray entered
    float distance = 0;
    Collider* collider = nullptr;  // valid until the next world frame; keep a Ref to hold it longer
};

}  // namespace qr
