// PhysicsWorld: the physics system of a world (world.System<PhysicsWorld>()). Each fixed step it syncs the
// world boxes of active colliders, integrates the bodies, pushes them out of solid boxes, then reports
// contact begins and ends and trigger entries. It also answers rays and overlap queries.
//
// Broad phase: active colliders without a body sit in one array sorted by their lowest z (the run axis),
// re-sorted by insertion each step (the track keeps its order as it moves). Hidden colliders are not in it.
//
// Events go, in this order, as trigger entries, contact begins, contact ends, each group ordered by the
// registration order of the body's collider and then of the other collider. A contact is tracked by the
// pair of colliders, so one that persists while both sides move is reported once. Callbacks may disable or
// destroy colliders and objects: receivers are re-checked through handles before every call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace qr {

class PhysicsWorld : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // Acceleration of bodies with useGravity.
    Vec3 gravity{0, -9.81f, 0};
    // Boxes closer than this still count as touching, so a body resting on a box keeps its contact.
    float contactOffset = 0.01f;
    // Push-out passes per step; a body wedged between boxes settles over a few.
    int solverIterations = 4;

    void FixedStep(float dt) override;

    // Nearest solid collider along the ray. Triggers are not hit, nor a box the ray starts inside; a ray
    // that starts on a face and goes in hits it at distance 0. The direction need not be unit length.
    // A probe from the body's own feet going up starts on its own collider's face: leave the body's layer
    // out of the mask for such probes.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::All());
    // Every hit along the ray, nearest first; returns the count. `out` is cleared first.
    int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                   LayerMask mask = LayerMask::All());
    // Many rays over one stretch of z (a player's look along every lane): the solid colliders on `mask`
    // whose z extent meets [zLo, zHi] are gathered once, in the order a ray tests them...
    int SolidsInZ(float zLo, float zHi, LayerMask mask, std::vector<Collider*>& out);
    // ...and each ray is cast against those only: the same hits as RaycastAll when the ray's z range lies
    // in [zLo, zHi] and nothing has moved since they were gathered.
    int RaycastAll(Vec3 origin, Vec3 direction, std::span<Collider* const> candidates,
                   std::vector<RaycastHit>& out, float maxDistance, LayerMask mask);
    // Colliders (triggers included) whose box comes within `radius` of `center`. `out` is cleared first.
    int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out);
    int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Ref<Collider>>& out);

    // Queries refresh the world boxes once per frame on their own; call this after moving colliders
    // within a frame when a later query of the same frame must see the move.
    void SyncTransforms();

    std::size_t activeColliderCount() const { return statics_.size() + bodyColliders_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    struct Pair {
        std::uint64_t key = 0;     // body collider serial << 32 | other collider serial
        Collider* self = nullptr;  // valid only within the step that found the pair
        Collider* other = nullptr;
        Ref<Collider> selfRef, otherRef;
        Ref<Rigidbody> body;
        Ref<GameObject> bodyObject, selfObject, otherObject;
        bool trigger = false;
        std::int8_t axis = 1;  // separation axis chosen when the contact began, kept while it lasts
        std::int8_t sign = 1;  // +1: the body lies on the positive side of the other box along `axis`
        ContactPoint point;
    };
    enum class EventKind : std::uint8_t { TriggerEnter, ContactBegin, ContactEnd };
    struct Event {
        EventKind kind = EventKind::TriggerEnter;
        Pair pair;
        Vec3 bodyVelocity;
    };
    struct AxisChoice {
        std::uint64_t key;
        std::int8_t axis, sign;
    };

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    Rigidbody* FindBodyOf(const Collider* collider) const;

    void Sync();
    void SyncIfStale();
    void SortSweep();
    void ReassignBodies();
    void MoveBody(Rigidbody* body, Vec3 delta);
    void Integrate(Rigidbody* body, float dt);
    void Resolve(Rigidbody* body);
    void FindPairs();
    void BuildEvents();
    void Deliver();
    void DeliverContact(const Event& event, bool begin);
    void DeliverTrigger(const Event& event);

    AxisChoice ChooseAxis(std::uint64_t key, const Collider& self, const Collider& other);
    const Pair* FindOldPair(std::uint64_t key) const;
    ContactPoint MakePoint(const Bounds& self, const Bounds& other, int axis, int sign) const;

    // Calls f(Collider*) for every collider without a body whose z range meets [zLo, zHi].
    template <class F>
    void ForEachStaticInZ(float zLo, float zHi, F&& f) const;
    template <class F>
    void ForEachInSphere(Vec3 center, float radius, LayerMask mask, F&& f);

    World& world_;
    std::vector<Collider*> statics_;        // no body; sorted by current_.min.z after a sync
    std::vector<Collider*> bodyColliders_;  // attached to a registered body, by serial
    std::vector<Rigidbody*> bodies_;        // by registration order
    std::vector<Pair> pairs_, nextPairs_;
    std::vector<Event> events_;
    std::vector<AxisChoice> choices_;  // axes of contacts that begin this step
    std::vector<Collider*> candidates_;
    std::uint32_t nextSerial_ = 1;
    float maxSpanZ_ = 0;  // longest z extent in statics_, bounds the sweep's look-back
    std::uint64_t syncedFrame_ = ~std::uint64_t{0};
    bool sweepDirty_ = true;
    bool delivering_ = false;
};

template <class F>
inline void PhysicsWorld::ForEachStaticInZ(float zLo, float zHi, F&& f) const {
    // Sorted by lowest z: anything reaching zLo starts no earlier than zLo minus the longest box.
    const float from = zLo - maxSpanZ_;
    auto it = std::lower_bound(statics_.begin(), statics_.end(), from,
                               [](const Collider* c, float z) { return c->current_.min.z < z; });
    for (; it != statics_.end() && (*it)->current_.min.z <= zHi; ++it)
        if ((*it)->current_.max.z >= zLo) f(*it);
}

}  // namespace qr
