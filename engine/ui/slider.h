// ui::Slider: a value between minValue and maxValue set by dragging along the widget's rect. The fill
// rect (anchored from the start) and the handle rect (anchored at the value) follow the value.
#pragma once

#include <functional>
#include <vector>
#include "engine/ui/ui_families.h"

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace qr::ui {

class Slider : public Selectable {
  public:
    static constexpr std::uint32_t kFamilies = kFamilySelectable | kFamilySlider;

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); listeners hear a change.
    void SetValue(float value);
    // Sets it without telling the listeners (a page loading its saved settings).
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    void OnPointerDown(const PointerEvent& e) override { FollowPointer(e); }
    void OnDrag(const PointerEvent& e) override { FollowPointer(e); }

    // Places the fill and the handle for the current value (the canvas calls it before layout).
    void UpdateVisuals();

  private:
    float Clean(float value) const;
    void FollowPointer(const PointerEvent& e);

    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace qr::ui
