// SafeArea: keeps a full-screen container of the canvas off the very top and bottom of a screen taller than
// the reference layout (a phone's status bar and rounded corners), so the widgets anchored to the edges
// stay clear of them. On screens of the reference shape or wider it fills the canvas.
#pragma once

#include "engine/core/component.h"

namespace qr {

class SafeArea : public Component {
  public:
    float maxTop = 40;     // canvas units at most kept clear at the top
    float maxBottom = 24;  // and at the bottom

    // The insets (top, bottom) for a canvas of this size, in canvas units.
    static void InsetsFor(float canvasWidth, float canvasHeight, float maxTop, float maxBottom, float& top,
                          float& bottom);
    void LateUpdate() override;
};

}  // namespace qr
