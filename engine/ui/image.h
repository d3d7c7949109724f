// ui::Image: a picture on the canvas, optionally filled only in part (progress rings and bars).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    // The sprite by name; the renderer resolves it (procedural sprites are registered by name).
    std::string sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace qr::ui
