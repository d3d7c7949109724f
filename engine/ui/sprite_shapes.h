// Drawing primitives for painted sprites: signed distances to shapes (negative inside, in sprite units
// -1..1), layers composed back to front with coverage from the distance, and an alpha mask. The game's own
// pictures are painted with these (scenes/art); the atlas itself knows only a white patch and a disc.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "engine/core/math.h"

namespace qr::ui::shapes {

// ---- signed distances (negative inside), in sprite units (-1..1) ----

inline float Len(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float Circle(Vec2 p, Vec2 c, float r) {
    return Len({p.x - c.x, p.y - c.y}) - r;
}
inline float Box(Vec2 p, Vec2 c, Vec2 half, float r = 0) {
    const float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    const float h =
        std::clamp((pa.x * ba.x + pa.y * ba.y) / std::max(ba.x * ba.x + ba.y * ba.y, 1e-9f), 0.0f, 1.0f);
    return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Convex polygon with vertices in counter-clockwise order.
inline float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
    const Vec2* v = points.begin();
    const std::size_t n = points.size();
    float d = 1e9f;
    bool inside = true;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % n];
        d = std::min(d, Segment(p, a, b, 0));
        if (Cross({b.x - a.x, b.y - a.y}, {p.x - a.x, p.y - a.y}) < 0) inside = false;
    }
    return inside ? -d : d;
}
inline float Ring(Vec2 p, Vec2 c, float r, float thickness) {
    return std::fabs(Circle(p, c, r)) - thickness * 0.5f;
}
inline float Star(Vec2 p, Vec2 c, float outer, float inner, int points = 5) {
    // Distance to the star outline, signed by a winding test.
    const float kPi = 3.14159265f;
    float d = 1e9f;
    bool inside = false;
    Vec2 prev{};
    const int n = points * 2;
    for (int i = 0; i <= n; ++i) {
        const float angle = kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        const Vec2 v{c.x + std::cos(angle) * r, c.y + std::sin(angle) * r};
        if (i > 0) {
            d = std::min(d, Segment(p, prev, v, 0));
            if (((prev.y > p.y) != (v.y > p.y)) &&
                p.x < (v.x - prev.x) * (p.y - prev.y) / (v.y - prev.y) + prev.x)
                inside = !inside;
        }
        prev = v;
    }
    return inside ? -d : d;
}
inline Vec2 Rotate(Vec2 p, Vec2 c, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    const float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * cs + y * sn, c.y - x * sn + y * cs};
}

// ---- composing coloured layers, back to front ----

struct Layer {
    float distance = 0;
    Color color;
};

inline Color Compose(std::initializer_list<Layer> layers, float pixel) {
    Color out = layers.begin()->color;
    out.a = 0;
    for (const Layer& l : layers) {
        const float coverage = std::clamp(0.5f - l.distance / pixel, 0.0f, 1.0f) * l.color.a;
        if (coverage <= 0) continue;
        const float a = coverage + out.a * (1 - coverage);
        out.r = (l.color.r * coverage + out.r * out.a * (1 - coverage)) / a;
        out.g = (l.color.g * coverage + out.g * out.a * (1 - coverage)) / a;
        out.b = (l.color.b * coverage + out.b * out.a * (1 - coverage)) / a;
        out.a = a;
    }
    return out;
}

inline Color Mask(float distance, float pixel) {
    return {1, 1, 1, std::clamp(0.5f - distance / pixel, 0.0f, 1.0f)};
}

}  // namespace qr::ui::shapes
