// ui::Image: a picture on the canvas, optionally filled only in part (progress rings and bars). Sprites are
// named; the canvas's sprite atlas draws them (procedural shapes and icons registered by name). An empty
// or unknown name draws nothing. A picture that changes while it is shown (the race's live picture) is a
// texture of its own instead: set `texture` and the image draws the whole of it, updated in place.
#pragma once

#include <string>
#include "engine/ui/ui_families.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite_atlas.h"

namespace qr::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
  public:
    static constexpr std::uint32_t kFamilies = kFamilyImage;

    // The sprite by name; the renderer resolves it (procedural sprites are registered by name) and
    // remembers where it found it.
    SpriteName sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the sprite's shape inside the rect (icons) instead of stretching it.
    bool preserveAspect = false;
    // When set, drawn instead of the sprite: the whole texture, stretched over the rect (no fill, no
    // slicing). Replacing its pixels (Texture::SetImage) shows the new picture from the next frame.
    TextureHandle texture;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = value < 0 ? 0 : (value > 1 ? 1 : value); }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace qr::ui
