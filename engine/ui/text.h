// ui::Text: a label on the canvas. It holds what to show (UTF-8, with rich-text colour tags such as
// "<color=green>") and how; the canvas lays it out with engine/text and draws it from the glyph atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include "engine/ui/ui_families.h"

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr::ui {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The canvas's laid-out copy of a text (glyph quads), rebuilt when the text or its look changes.
struct TextRenderCache;

class Text : public Component {
  public:
    static constexpr std::uint32_t kFamilies = kFamilyText;

    const std::string& text() const { return text_; }
    void SetText(std::string value) {
        if (value == text_) return;
        text_ = std::move(value);
        ++version_;
    }
    // Bumped by every change of the text, so the canvas knows when to lay it out again.
    std::uint32_t version() const { return version_; }

    Color color = Color::White();
    int fontSize = 28;
    // Best fit: when the text does not fit its rect at fontSize, it is drawn at the largest size down to
    // this one at which it does (0: always at fontSize). A floor the layout chose, so it stays readable.
    int minFontSize = 0;
    TextAlign alignment = TextAlign::MiddleCenter;
    // Font role: 'A' for titles and buttons, 'B' for notes.
    char fontRole = 'A';
    // A language of its own ("ja", "ar"): its fonts and shaping instead of the canvas's (a list of
    // languages shows each name in its own). Empty: the canvas's language.
    std::string language;
    bool richText = true;
    // Break lines to fit the rect's width; otherwise every paragraph stays on one line.
    bool wrap = false;
    // A shadow under the glyphs (offset in canvas units, down and right) when its alpha is above 0.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{2, -2};

    // Owned by the canvas renderer.
    std::shared_ptr<TextRenderCache> renderCache;

  private:
    std::string text_;
    std::uint32_t version_ = 0;
};

}  // namespace qr::ui
