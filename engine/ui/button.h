// ui::Button: a clickable area. Listeners are added once when the page is built, not per frame.
// The picture on the same object is drawn in normalColor, or disabledColor while it cannot be used.
#pragma once

#include <functional>
#include <vector>
#include "engine/ui/ui_families.h"

#include "engine/ui/selectable.h"

namespace qr::ui {

class Button : public Selectable {
  public:
    static constexpr std::uint32_t kFamilies = kFamilySelectable | kFamilyButton;

    Color normalColor = Color::White();
    Color pressedColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // How many listeners a click runs (none: the button does nothing yet).
    std::size_t listenerCount() const { return listeners_.size(); }
    // A click from the pointer (or a test): listeners run only when the button can be used.
    bool Click() {
        if (!interactable || !isActiveAndEnabled()) return false;
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            listeners_[i]();
        return true;
    }

    // The tint the canvas multiplies into the button's own picture now.
    Color CurrentTint() const {
        if (!interactable) return disabledColor;
        return pressed_ ? pressedColor : normalColor;
    }
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnDrag(const PointerEvent& e) override { pressed_ = e.inside; }
    void OnPointerUp(const PointerEvent& e) override {
        pressed_ = false;
        if (e.inside) Click();
    }
    void OnDisable() override { pressed_ = false; }

  private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

}  // namespace qr::ui
