// ui::ScrollList: a viewport (its own rect) that shows part of a taller or wider content rect and moves
// it with drags. What lies outside the viewport is cut off when drawn and cannot be pressed.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_families.h"

namespace qr::ui {

class ScrollList : public Selectable {
  public:
    static constexpr std::uint32_t kFamilies = kFamilySelectable | kFamilyScrollList;

    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;

    // 0..1 along each axis: vertical 1 shows the top of the content, horizontal 0 its left end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // Moves the content by a delta in canvas units, kept inside the scrollable range.
    void ScrollBy(Vec2 delta);

    void OnDrag(const PointerEvent& e) override { ScrollBy(e.delta); }
    bool TakesDragsFromChildren() const override { return true; }

    // How far the content can move: content size − viewport size per axis (0 when it fits). The content
    // is expected anchored to the viewport's top-left with its pivot there.
    Vec2 ScrollRange() const;

  private:
    void Clamp();
};

}  // namespace qr::ui
