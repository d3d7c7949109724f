// ui::Selectable: a widget the pointer can use (button, slider, scroll list, input field). The canvas
// sends a press to the topmost usable one under the pointer; drags and the release go to the same widget.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_families.h"

namespace qr::ui {

// One pointer event in canvas units (y up). `rect` is the widget's rect on the canvas (its corners'
// bounds) at the time of the event.
struct PointerEvent {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the previous event of this press
    struct {
        float x = 0, y = 0, width = 0, height = 0;
    } rect;
    bool inside = true;  // the pointer is over the widget
};

class Selectable : public Component {
  public:
    static constexpr std::uint32_t kFamilies = kFamilySelectable;

    bool interactable = true;

    // Enabled, active and interactable: the pointer may use it.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    // `inside`: released over the widget (a button clicks then).
    virtual void OnPointerUp(const PointerEvent&) {}
    // Whether a drag that begins on a child should move this widget instead (scroll lists say yes).
    virtual bool TakesDragsFromChildren() const { return false; }
};

}  // namespace qr::ui
