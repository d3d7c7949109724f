// The gradient colour effect on a widget's vertices, and the hook for such effects: any component on a
// widget's object that is also a MeshModifier gets the widget's vertices after they are built.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/ui/ui_families.h"

namespace qr::ui {

// One vertex of the canvas mesh, in canvas units (y up).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

class MeshModifier {
  public:
    // A component that is also a MeshModifier takes this family from it.
    static constexpr std::uint32_t kFamilies = kFamilyMeshModifier;

    virtual ~MeshModifier() = default;
    // Whether the effect applies now (an effect on a disabled component does not).
    virtual bool ModifierActive() const = 0;
    virtual void ModifyMesh(std::span<UiVertex> vertices) const = 0;
};

enum class GradientType { Vertical = 0, Horizontal = 1 };

// An 8-bit-per-channel colour (the gradient's colours are stored this way).
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

// Each vertex gets the colour from `end` to `start` by t = (coordinate − smallest) ÷ (largest − smallest)
// − offset, clamped to 0..1, over y (vertical) or x (horizontal) of all the vertices. A flat mesh (no
// spread) counts as t = 0 − offset.
void ApplyGradient(std::span<UiVertex> vertices, GradientType type, float offset, Color32 start, Color32 end);

}  // namespace qr::ui
