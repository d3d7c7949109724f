/*
 * Insets its own rectangle at the top and bottom by amounts worked out from the canvas size,
 * checked on each late update so that a resized canvas takes effect.
 */
#include "scenes/safe_area.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace qr {

void SafeArea::InsetsFor(float canvasWidth, float canvasHeight, float maxTopInset, float maxBottomInset,
                         float& top, float& bottom) {
    // The reference layout is 480 x 800; what a taller screen adds is the room the insets come out of.
    const float extra = canvasWidth > 0 ? canvasHeight - 800.0f * (canvasWidth / 480.0f) : 0.0f;
    // A 480 x 1000 canvas has 200 extra, giving 30 and 20. A wider shape makes extra negative,
    // which clamps to 0.
    top = std::clamp(extra * 0.15f, 0.0f, maxTopInset);
    bottom = std::clamp(extra * 0.1f, 0.0f, maxBottomInset);
}

void SafeArea::LateUpdate() {
    const ui::UiSystem* ui = world().FindSystem<ui::UiSystem>();
    auto* rect = GetComponent<ui::RectTransform>();
    if (!ui || !rect) return;
    float top = 0, bottom = 0;
    InsetsFor(ui->canvasSize().x, ui->canvasSize().y, maxTop, maxBottom, top, bottom);
    // Skips the layout when the insets already match.
    if (rect->sizeDelta.y == -(top + bottom) && rect->anchorMin.x == 0 && rect->anchorMax.y == 1) return;
    rect->Stretch(0, bottom, 0, top);
}

}  // namespace qr
