// Lays a caption out: rich-text tags out, font runs and fallback, shaping, line breaking (libunibreak)
// within a width, alignment and line height. The result is a list of positioned glyphs a renderer or the
// glyph atlas can draw, plus the size of the block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/counter_glyphs.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_shaper.h"

namespace qr {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    FontId font = kNoFont;
    int pixelSize = 24;
    Color color = Color::White();  // outside colour tags
    std::string language;          // BCP 47 tag; a shaping and line-breaking hint ("ar", "ja", "vi")
    TextAlign align = TextAlign::Left;
    float maxWidth = 0;        // pixels; 0 keeps each paragraph on one line
    float lineSpacing = 1.0f;  // times the font's own line height
    bool richText = true;      // false shows tags as typed
    TextDirection direction = TextDirection::Auto;
};

struct PositionedGlyph {
    FontId font = kNoFont;
    std::uint32_t glyphId = 0;
    float x = 0;  // pen position of the glyph's origin on its baseline, from the block's top-left, y down
    float y = 0;
    Color color;
    bool bold = false;
    std::uint32_t cluster = 0;  // byte offset in TextLayout::text
    std::uint16_t line = 0;
};

struct TextLine {
    std::uint32_t begin = 0;  // byte range in TextLayout::text (a line's trailing spaces are left out)
    std::uint32_t end = 0;
    float width = 0;
    float baseline = 0;  // y of the baseline from the block's top
};

struct TextLayout {
    std::string text;  // what is shown: the caption without its tags
    std::vector<PositionedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;  // the block: maxWidth when wrapping, else the widest line
    float height = 0;
    int pixelSize = 0;
};

class LayoutCache;

// Lays captions out with reusable working storage. Shaping is kept out of the frame two ways: the layouts
// of recent captions are kept and copied when a caption comes back, and counters (digits and a few signs)
// are put together from glyph runs shaped once (see counter_glyphs.h). Either way the result is the layout
// shaping gives, and once the output has held a layout as large, laying out allocates nothing.
class TextLayouter {
  public:
    explicit TextLayouter(FontLibrary& library);
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // Fills `out` (its storage is reused). Never throws; a caption with no usable font comes out empty.
    void Layout(std::string_view markup, const TextStyle& style, TextLayout& out);
    TextLayout Layout(std::string_view markup, const TextStyle& style);

    // How the layouts so far were made, for tests and benchmarks.
    struct Counts {
        std::uint64_t shaped = 0, cached = 0, composed = 0;
    };
    const Counts& counts() const { return counts_; }

  private:
    void ParseMarkup(std::string_view markup, const TextStyle& style);
    bool ComposeCounter(std::string_view markup, const TextStyle& style, TextLayout& out);
    void LayoutShaped(std::string_view markup, const TextStyle& style, TextLayout& out);
    void BuildFontRuns(const TextStyle& style);
    void ShapeLine(std::uint32_t begin, std::uint32_t end, const TextStyle& style, TextDirection direction);
    void BreakParagraph(std::uint32_t begin, std::uint32_t end, const TextStyle& style,
                        std::vector<std::pair<std::uint32_t, std::uint32_t>>& lines);

    FontLibrary& library_;
    std::unique_ptr<LayoutCache> cache_;
    CounterGlyphs counters_;
    Counts counts_;
    RichText rich_;
    std::vector<FontRun> runs_;
    std::vector<FontRun> lineRuns_;
    std::vector<char> breaks_;
    std::vector<float> clusterAdvance_;
    std::vector<ShapedGlyph> shaped_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lineRanges_;
};

}  // namespace qr
