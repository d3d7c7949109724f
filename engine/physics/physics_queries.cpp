// Rays and overlap queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace qr {

namespace {

// A ray that starts this far inside a face still counts as starting on it (hit at distance 0), so a probe
// from feet resting on a box finds that box despite rounding.
constexpr float kStartTolerance = 1e-4f;

// Slab test of a unit-direction ray against a box. Misses a box the ray starts inside.
bool RayBox(Vec3 o, Vec3 d, const Bounds& b, float maxDistance, float& outT, Vec3& outNormal) {
    // tEnter gathers the latest entry into a slab and tExit the earliest exit. The ray is in the
    // box only while it is inside all three slabs, so a hit needs tEnter <= tExit.
    float tEnter = -kInfinity, tExit = kInfinity;
    int enterAxis = -1;
    for (int ax = 0; ax < 3; ++ax) {
        // A ray parallel to a slab never crosses its faces, so it goes on only if its origin lies
        // between them. Dividing by a zero component could give NaN for an origin right on a face.
        if (std::fabs(d[ax]) < 1e-12f) {
            if (o[ax] < b.min[ax] || o[ax] > b.max[ax]) return false;
            continue;
        }
        const float inv = 1.0f / d[ax];
        float t1 = (b.min[ax] - o[ax]) * inv;
        float t2 = (b.max[ax] - o[ax]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = ax;
        }
        tExit = std::min(tExit, t2);
    }
    // A start 0.00005 inside a face gives tEnter = -0.00005 and becomes a hit at 0, while a start
    // 0.5 inside gives -0.5 and misses. The negated comparison also turns away NaN.
    if (enterAxis < 0 || !(tEnter <= tExit) || tEnter < -kStartTolerance) return false;
    const float t = std::max(tEnter, 0.0f);
    if (t > maxDistance) return false;
    outT = t;
    outNormal = Vec3::Zero();
    outNormal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool InMask(const Collider* c, LayerMask mask) {
    return mask.Contains(c->gameObject()->layer());
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask) {
    const float length = direction.Magnitude();
    // Both checks are negated comparisons so that NaN is refused as well. The length check must
    // come before the division below.
    if (!(length > 1e-8f) || !(maxDistance >= 0)) return std::nullopt;
    SyncIfStale();
    const Vec3 d = direction / length;
    std::optional<RaycastHit> best;
    auto test = [&](Collider* c) {
        if (c->isTrigger || !InMask(c, mask)) return;
        float t;
        Vec3 n;
        // Each hit shortens the ray for the colliders after it. RayBox still accepts a hit exactly
        // at the limit, which is why ties need the separate check below.
        const float limit = best ? best->distance : maxDistance;
        if (!RayBox(origin, d, c->current_, limit, t, n)) return;
        if (best && t == best->distance) return;  // equal distance: the earlier collider wins
        best = RaycastHit{origin + d * t, n, t, c};
    };
    // z range the ray covers: from z = 2 with d.z = -0.5 and maxDistance 10 it ends at -3, so the
    // sweep visits [-3, 2]. An infinite ray with d.z = 0 is handled apart because 0 * infinity is
    // NaN.
    const float zEnd = std::isinf(maxDistance) ? (d.z > 0 ? kInfinity : (d.z < 0 ? -kInfinity : origin.z))
                                               : origin.z + d.z * maxDistance;
    ForEachStaticInZ(std::min(origin.z, zEnd), std::max(origin.z, zEnd), test);
    for (Collider* c : bodyColliders_)
        test(c);
    return best;
}

namespace {

// Few hits: an in-place insertion sort keeps ties in collider order and allocates nothing.
int SortByDistance(std::vector<RaycastHit>& out) {
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j)
            std::swap(out[j], out[j - 1]);
    return static_cast<int>(out.size());
}

}  // namespace

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                             LayerMask mask) {
    // Cleared before the arguments are checked, so a refused ray leaves no hits from an earlier
    // call in `out`.
    out.clear();
    const float length = direction.Magnitude();
    if (!(length > 1e-8f) || !(maxDistance >= 0)) return 0;
    SyncIfStale();
    const Vec3 d = direction / length;
    auto test = [&](Collider* c) {
        if (c->isTrigger || !InMask(c, mask)) return;
        float t;
        Vec3 n;
        if (RayBox(origin, d, c->current_, maxDistance, t, n)) out.push_back({origin + d * t, n, t, c});
    };
    const float zEnd = std::isinf(maxDistance) ? (d.z > 0 ? kInfinity : (d.z < 0 ? -kInfinity : origin.z))
                                               : origin.z + d.z * maxDistance;
    ForEachStaticInZ(std::min(origin.z, zEnd), std::max(origin.z, zEnd), test);
    for (Collider* c : bodyColliders_)
        test(c);
    return SortByDistance(out);
}

// Body colliders are appended whatever their z, since they are not in the sorted array; the box
// test of each later ray sorts them out.
int PhysicsWorld::SolidsInZ(float zLo, float zHi, LayerMask mask, std::vector<Collider*>& out) {
    out.clear();
    SyncIfStale();
    auto keep = [&](Collider* c) {
        if (!c->isTrigger && InMask(c, mask)) out.push_back(c);
    };
    ForEachStaticInZ(zLo, zHi, keep);
    for (Collider* c : bodyColliders_)
        keep(c);
    return static_cast<int>(out.size());
}

// Does not sync: it reads the boxes as they stand and dereferences the candidates directly, so
// they must still be alive. Hits at equal distance keep the order of `candidates`.
int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::span<Collider* const> candidates,
                             std::vector<RaycastHit>& out, float maxDistance, LayerMask mask) {
    out.clear();
    const float length = direction.Magnitude();
    if (!(length > 1e-8f) || !(maxDistance >= 0)) return 0;
    const Vec3 d = direction / length;
    for (Collider* c : candidates) {
        if (c->isTrigger || !InMask(c, mask)) continue;
        float t;
        Vec3 n;
        if (RayBox(origin, d, c->current_, maxDistance, t, n)) out.push_back({origin + d * t, n, t, c});
    }
    return SortByDistance(out);
}

// Shared by both OverlapSphere overloads. `f` runs while the collider lists are being walked, so
// it must not register or unregister colliders. A negative or NaN radius matches nothing.
template <class F>
void PhysicsWorld::ForEachInSphere(Vec3 center, float radius, LayerMask mask, F&& f) {
    if (!(radius >= 0)) return;
    SyncIfStale();
    const float r2 = radius * radius;
    auto test = [&](Collider* c) {
        if (InMask(c, mask) && c->current_.SqrDistance(center) <= r2) f(c);
    };
    ForEachStaticInZ(center.z - radius, center.z + radius, test);
    for (Collider* c : bodyColliders_)
        test(c);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out) {
    out.clear();
    ForEachInSphere(center, radius, mask, [&](Collider* c) { out.push_back(c); });
    return static_cast<int>(out.size());
}

// Same search, but it hands out handles, for callers that keep the result while colliders may be
// destroyed.
int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Ref<Collider>>& out) {
    out.clear();
    ForEachInSphere(center, radius, mask, [&](Collider* c) { out.emplace_back(c); });
    return static_cast<int>(out.size());
}

}  // namespace qr
