// Counters laid out from glyph runs shaped once: the same glyphs at the same places as shaping gives, in
// every font a language picks, and no allocation once warm.
#include "engine/text/counter_glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/text_layout.h"
#include "tests/engine/text/shared_fonts.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

using testing::SharedFonts;

// The font is looked up by language, so each look is tested with the face that language really
// gets. A maxWidth of 0 means there is no box to align in or wrap to.
TextStyle StyleFor(const char* language, int pixelSize, TextAlign align = TextAlign::Left,
                   float maxWidth = 0) {
    TextStyle style;
    style.font = SharedFonts().FindForLanguage(language, FontRole::A);
    style.language = language;
    style.pixelSize = pixelSize;
    style.align = align;
    style.maxWidth = maxWidth;
    return style;
}

// Digits may be joined by signs, x, a colon or a percent sign. Empty text, spaces, words, line
// breaks and digits of other scripts, such as the Arabic-Indic ones here, are refused.
TEST(CounterGlyphs, KnowsWhatACounterIs) {
    const struct {
        const char* text;
        bool counter;
    } cases[] = {{"0001234", true}, {"x2", true},   {"+50", true},      {"12:05", true}, {"99%", true},
                 {"", false},       {"1 2", false}, {"Score 5", false}, {"١٢", false},   {"\n1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CounterGlyphs::IsCounterText(c.text), c.counter) << c.text;
}

// What shaping the caption gives: glyphs, pens and the alignment slack, as the layouter places them.
void ExpectShapedLayout(const TextLayout& layout, const std::string& text, const TextStyle& style) {
    // The reference is shaped afresh here, without the layouter, so an error in the composed path
    // cannot appear on both sides of the comparison.
    const std::vector<ShapedGlyph> shaped =
        ShapeText(SharedFonts(), text, style.font, style.pixelSize, style.language);
    // The loop below indexes both lists with one counter, so a difference in size has to end the
    // helper here.
    ASSERT_EQ(layout.glyphs.size(), shaped.size()) << text;
    float width = 0;
    for (const ShapedGlyph& g : shaped)
        width += g.xAdvance;
    // Without a maximum width the box is as wide as the text, which makes the slack 0 for every
    // alignment. In a box of 300, a text 100 wide would start at 100 when centred and at 200 when
    // aligned right.
    const float box = style.maxWidth > 0 ? style.maxWidth : width;
    const float slack = style.align == TextAlign::Left     ? 0
                        : style.align == TextAlign::Center ? (box - width) * 0.5f
                                                           : box - width;
    float pen = 0;
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        EXPECT_EQ(layout.glyphs[i].glyphId, shaped[i].glyphId) << text << " glyph " << i;
        EXPECT_EQ(layout.glyphs[i].font, shaped[i].font) << text << " glyph " << i;
        // The glyph's own offset shifts only where it is drawn. The pen moves on by the advance
        // alone, so an offset must not carry over to the next glyph.
        EXPECT_FLOAT_EQ(layout.glyphs[i].x, pen + shaped[i].xOffset + slack) << text << " glyph " << i;
        EXPECT_EQ(layout.glyphs[i].cluster, shaped[i].cluster) << text << " glyph " << i;
        pen += shaped[i].xAdvance;
    }
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, width) << text;
    // The layout reports the box as its width, while the line keeps the width of the text itself.
    EXPECT_FLOAT_EQ(layout.width, box) << text;
}

// Every counter is laid out in every look and compared with plain shaping, whichever path the
// layouter took. The looks vary font, size, alignment and box, since a composed counter has to
// agree on all of them.
TEST(CounterGlyphs, ComposedCountersAreWhatShapingGives) {
    const char* counters[] = {"0",  "0001234", "9876543", "x2",  "x10", "+125",
                              "-3", "1,250",   "12:05",   "3/5", "50%"};
    const struct {
        const char* language;
        int pixelSize;
        TextAlign align;
        float maxWidth;
    } looks[] = {{"en", 40, TextAlign::Left, 0},  {"en", 23, TextAlign::Center, 300},
                 {"en", 64, TextAlign::Right, 0}, {"vi", 30, TextAlign::Center, 0},
                 {"ja", 32, TextAlign::Left, 0},  {"ar", 28, TextAlign::Right, 200}};
    for (const auto& look : looks) {
        // A new layouter for each look starts its counts at zero, so the check on composed below
        // speaks for this look alone.
        TextLayouter layouter(SharedFonts());
        const TextStyle style = StyleFor(look.language, look.pixelSize, look.align, look.maxWidth);
        for (const char* text : counters) {
            TextLayout layout;
            layouter.Layout(text, style, layout);
            SCOPED_TRACE(look.language);
            ExpectShapedLayout(layout, text, style);
        }
        // Only the English looks are required to use the composed path. For the other languages
        // equal output is enough, so a face may fall back to shaping without failing. The
        // std::string makes this compare characters rather than pointers.
        if (std::string(look.language) == "en") {
            EXPECT_GT(layouter.counts().composed, 0u);
        }
    }
}

// The tags are taken out before the text is judged, so "+20" still counts as a counter and is
// composed once. The plus keeps the red of its tag and the digits keep the style's white.
TEST(CounterGlyphs, ColourTagsKeepTheirColours) {
    TextLayouter layouter(SharedFonts());
    const TextLayout layout = layouter.Layout("<color=#FF0000>+</color>20", StyleFor("en", 30));
    EXPECT_EQ(layouter.counts().composed, 1u);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].color, Color::Hex(0xFF0000));
    EXPECT_EQ(layout.glyphs[1].color, Color::White());
    EXPECT_EQ(layout.text, "+20");
}

// Ten digits at 40 pixels cannot fit in 60, and a composed counter is a single line. The layouter
// therefore has to leave this one to the ordinary path, which gives several lines and a composed
// count of 0.
TEST(CounterGlyphs, ACounterTooWideForItsBoxIsBrokenByTheLineBreaker) {
    TextLayouter layouter(SharedFonts());
    const TextLayout layout = layouter.Layout("1234567890", StyleFor("en", 40, TextAlign::Left, 60));
    EXPECT_EQ(layouter.counts().composed, 0u);
    EXPECT_GT(layout.lines.size(), 1u);
}

TEST(CounterGlyphs, AScoreThatChangesEveryFrameAllocatesNothingOnceWarm) {
    TextLayouter layouter(SharedFonts());
    const TextStyle style = StyleFor("en", 36, TextAlign::Center, 240);
    TextLayout layout;
    layouter.Layout("0000000", style, layout);  // warm: the face's runs are shaped and checked
    testing::AllocationScope scope;
    // Seven digits and the terminator fill the buffer exactly. The largest value, 600 * 37 =
    // 22200, is padded to 0022200, so the length never changes between frames.
    char score[8];
    for (int frame = 1; frame <= 600; ++frame) {
        std::snprintf(score, sizeof score, "%07d", frame * 37);
        layouter.Layout(score, style, layout);
    }
    EXPECT_EQ(scope.ThreadCount(), 0u);
    // The warm-up call and the 600 frames were all composed; a single frame that fell back to
    // shaping or to a cached layout would lower this number.
    EXPECT_EQ(layouter.counts().composed, 601u);
}

}  // namespace
}  // namespace qr
