/*
 * Takes the difference between the two widths once at the start, then sets both widths from the
 * character count every frame.
 */
#include "game/core/auto_scale_ui_label.h"

#include "engine/ui/input_field.h"

namespace qr {

void AutoScaleUILabel::Start() {
    myText = GetComponent<ui::Text>();
    const auto* own = GetComponent<ui::RectTransform>();
    if (const ui::RectTransform* back = background.Get(); back && own)
        deltaWidth = back->rect().width - own->rect().width;
}

void AutoScaleUILabel::Update() {
    ui::RectTransform* back = background.Get();
    const ui::Text* text = myText.Get();
    if (!back || !text) return;
    // With the defaults, ten characters give 100 + 10 × 7 = 170; a deltaWidth of 20 then leaves
    // the label 150.
    const float width = widthStart + static_cast<float>(ui::CountCharacters(text->text())) * widthPerUnit;
    back->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, width);
    if (auto* own = GetComponent<ui::RectTransform>())
        own->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, width - deltaWidth);
}

}  // namespace qr
