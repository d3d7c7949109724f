// Gradient: a colour effect on a text or picture: its vertices blend from EndColor at the bottom (or
// left) edge to StartColor at the top (or right), shifted by Offset. The run's banners change EndColor.
#pragma once

#include <span>

#include "engine/ui/gradient.h"
#include "game/core/pages_api.h"

namespace qr {

class Gradient : public IGradient, public ui::MeshModifier {
  public:
    // A component and a mesh modifier: the canvas finds it by the modifier's family.
    static constexpr std::uint32_t kFamilies = ui::MeshModifier::kFamilies;
    ui::GradientType GradientType = ui::GradientType::Vertical;
    float Offset = 0;
    ui::Color32 StartColor{255, 255, 255, 255};
    ui::Color32 EndColor{0, 0, 0, 255};

    void SetEndColor(Color color) override { EndColor = ui::Color32::From(color); }

    bool ModifierActive() const override { return isActiveAndEnabled(); }
    void ModifyMesh(std::span<ui::UiVertex> vertices) const override {
        ui::ApplyGradient(vertices, GradientType, Offset, StartColor, EndColor);
    }
};

}  // namespace qr
