// ui::Text: a label on the canvas. It holds what to show (UTF-8, with rich-text colour tags such as
// "<color=green>") and how; the text module shapes and draws it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr::ui {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    Color color = Color::White();
    int fontSize = 28;
    TextAlign alignment = TextAlign::MiddleCenter;
    // Font role: 'A' for titles and buttons, 'B' for notes.
    char fontRole = 'A';
    bool richText = true;

private:
    std::string text_;
};

}  // namespace qr::ui
