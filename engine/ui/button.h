// ui::Button: a clickable area. Listeners are added once when the page is built, not per frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr::ui {

class Button : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // A click from the pointer (or a test): listeners run only when the button can be used.
    bool Click() {
        if (!interactable || !isActiveAndEnabled()) return false;
        for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
        return true;
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace qr::ui
