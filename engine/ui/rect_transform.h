// ui::RectTransform: where a widget sits on the canvas, as a rectangle relative to its parent's: anchors
// (fractions of the parent rect), a pivot (fraction of its own rect), a size delta and the anchored
// position. The anchored position IS the object's local position (x, y), so templates placed with a local
// position, and clips that animate positions and scales, move widgets without knowing about rects.
// An object without one stretches over its parent's rect, centred on its local position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_families.h"

namespace qr::ui {

// A rectangle in canvas units, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal, Vertical };

class RectTransform : public Component {
  public:
    static constexpr std::uint32_t kFamilies = kFamilyRectTransform;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // Anchors at one point of the parent (0..1 each way) with a fixed size.
    void SetAnchorPoint(Vec2 anchor, Vec2 size) {
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
    }
    // Stretches over the parent's rect, inset by `left`, `bottom`, `right`, `top`.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rect of the last layout in this object's own space (the pivot at the origin), and the parent's
    // size then. Valid once the canvas has been laid out.
    const Rect& rect() const { return rect_; }
    Vec2 parentSize() const { return parentSize_; }
    // Makes the rect this size along one axis with the anchors as they are (uses the last parent size).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in the parent's space for a parent rect; the layout pass calls it.
    Rect RectInParent(const Rect& parent) const;
    void StoreLayout(const Rect& rect, Vec2 parentSize) {
        rect_ = rect;
        parentSize_ = parentSize;
    }

  private:
    Rect rect_;
    Vec2 parentSize_;
};

}  // namespace qr::ui
