// Shaping with libraqm (FriBiDi for direction, HarfBuzz for glyph choice and placement): text in, glyphs
// in visual order out, each with the font it came from. Runs of characters the main font lacks are
// given a fallback face (the CJK face for CJK, the Arabic face for Arabic) before shaping.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/text/font_library.h"

namespace qr {

enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct ShapedGlyph {
    FontId font = kNoFont;
    std::uint32_t glyphId = 0;  // 0 is the font's "missing glyph" box
    float xAdvance = 0;         // pixels
    float yAdvance = 0;
    float xOffset = 0;  // from the pen position; y grows upwards as in the font
    float yOffset = 0;
    std::uint32_t cluster = 0;  // byte offset of the first character this glyph stands for
};

// One font over a byte range of the text.
struct FontRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    FontId font = kNoFont;
};

// Splits the text into runs of one font: `baseFont` where it has the glyph, a fallback face where it has
// not. Marks stay with their base character and shared punctuation with its neighbours.
void ItemizeFonts(FontLibrary& library, std::string_view text, FontId baseFont, std::string_view language,
                  std::vector<FontRun>& out);

// The direction of the first letter that has one (Auto resolves to left-to-right without one).
TextDirection DetectDirection(std::string_view text);

// Shapes well-formed UTF-8 whose bytes are covered by `runs`; appends glyphs in visual order (left to
// right on screen). Returns false, appending nothing, when shaping fails.
bool ShapeRuns(FontLibrary& library, std::string_view text, std::span<const FontRun> runs, int pixelSize,
               std::string_view language, TextDirection direction, std::vector<ShapedGlyph>& out);

// Itemizes and shapes in one call (any bytes; malformed UTF-8 is shaped as '?').
std::vector<ShapedGlyph> ShapeText(FontLibrary& library, std::string_view text, FontId font, int pixelSize,
                                   std::string_view language = {},
                                   TextDirection direction = TextDirection::Auto);

}  // namespace qr
