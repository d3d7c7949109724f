/*
 * Converts float colours to 8-bit channels and recolours a mesh along one axis, measuring its
 * extent first and then blending each vertex by its place in it.
 */
#include "engine/ui/gradient.h"

#include <algorithm>
#include <cmath>

namespace qr::ui {

Color32 Color32::From(Color c) {
    auto channel = [](float v) {
        // Clamping before the scaling keeps the result in 0..255, so the narrowing cast cannot
        // wrap; 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void ApplyGradient(std::span<UiVertex> vertices, GradientType type, float offset, Color32 start,
                   Color32 end) {
    if (vertices.empty()) return;
    const bool vertical = type == GradientType::Vertical;
    float low = vertical ? vertices[0].position.y : vertices[0].position.x;
    float high = low;
    for (const UiVertex& v : vertices) {
        const float c = vertical ? v.position.y : v.position.x;
        low = std::min(low, c);
        high = std::max(high, c);
    }
    const float spread = high - low;
    const Color from = end.ToColor(), to = start.ToColor();
    for (UiVertex& v : vertices) {
        const float c = vertical ? v.position.y : v.position.x;
        // With y from 0 to 10 and offset 0.2, a vertex at y = 5 gets t = 0.3.
        const float t = std::clamp((spread > 0 ? (c - low) / spread : 0.0f) - offset, 0.0f, 1.0f);
        v.color = Color::Lerp(from, to, t);
    }
}

}  // namespace qr::ui
