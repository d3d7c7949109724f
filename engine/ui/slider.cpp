/*
 * Keeps a value within its bounds, shows it through the anchors of the fill and handle, and turns
 * pointer positions back into values. Both setters go through Clean and then UpdateVisuals. A
 * press or drag goes from FollowPointer through SetNormalizedValue to SetValue, which calls the
 * listeners only if the cleaned value differs.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace qr::ui {

float Slider::Clean(float value) const {
    // The bounds may be given in either order, while std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float v = std::clamp(value, low, high);
    if (wholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::SetValue(float value) {
    const float v = Clean(value);
    // With wholeNumbers, a drag from 2.1 to 2.4 stays at 2 and notifies nobody.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i](value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clean(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Swapped bounds still work: min 10, max 0 and value 4 give
    // 0.6.
    return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    // A reversed fill grows from the far edge: at t = 0.25 it spans 0.75 to 1. The anchors of the
    // other axis are kept.
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        set(lo, reversed ? 1 - t : 0);
        set(hi, reversed ? 1 : t);
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - t : t;
        Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        set(lo, at);
        set(hi, at);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::FollowPointer(const PointerEvent& e) {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float length = horizontal ? e.rect.width : e.rect.height;
    if (length <= 0) return;
    float t = horizontal ? (e.position.x - e.rect.x) / length : (e.position.y - e.rect.y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    // Mirrors t the same way as UpdateVisuals, so the handle lands under the pointer.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

}  // namespace qr::ui
