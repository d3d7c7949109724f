/*
 * Both entry points share one function that sets clickability and colours together, so a button is
 * not left half switched; a part that is absent is skipped.
 */
#include "game/core/button_status.h"

#include "engine/ui/button.h"

namespace qr {

void ButtonStatus::Enable() {
    Apply(true);
}

void ButtonStatus::Disable() {
    Apply(false);
}

void ButtonStatus::Apply(bool usable) {
    if (auto* button = GetComponent<ui::Button>()) button->interactable = usable;
    if (ui::Image* background = myBackground.Get())
        background->color = usable ? enableColorBackground : disableColorBackground;
    // Text and icon share this one colour.
    const Color front = usable ? enableColorText : disableColorText;
    if (ui::Text* text = myText.Get()) text->color = front;
    if (ui::Image* icon = myIcon.Get()) icon->color = front;
}

}  // namespace qr
