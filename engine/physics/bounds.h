// Bounds: an axis-aligned box in world space (min and max corners), the shape every physics query and the
// contact step work with. The world is made of such boxes, so this is the whole of the narrow phase.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace qr {

struct Bounds {
    Vec3 min;
    Vec3 max;

    static Bounds FromCenterSize(Vec3 center, Vec3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }

    // Points on the faces count as inside.
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Boxes that only touch intersect.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Bounds Expanded(float margin) const {
        Vec3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    Bounds Translated(Vec3 delta) const { return {min + delta, max + delta}; }
    Vec3 ClosestPoint(Vec3 p) const {
        return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
    }
    float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
};

}  // namespace qr
