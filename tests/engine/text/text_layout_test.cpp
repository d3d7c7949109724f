/*
 * Checks line breaking, alignment, colours and mark placement of laid-out text, partly on the
 * numbers and partly on painted pixels. StyleFor picks a font from the shared library,
 * TextLayouter turns markup into lines and positioned glyphs, and Render paints those through a
 * GlyphAtlas so that FindInk can look for ink. Glyph clusters and line ranges are byte offsets
 * into the text without tags, which lets the tests tie a glyph or a line back to its letters.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/text/glyph_atlas.h"
#include "tests/engine/text/shared_fonts.h"
#include "tests/engine/text/text_blitter.h"

namespace qr {
namespace {

using testing::SharedFonts;

constexpr Color kBackground = Color::Black();

// The language goes into the style as well as into the font choice, so shaping and font agree. The
// width limit and alignment keep their defaults until a test sets them.
TextStyle StyleFor(const char* language, int pixelSize, FontRole role = FontRole::B) {
    TextStyle style;
    style.font = SharedFonts().FindForLanguage(language, role);
    style.language = language;
    style.pixelSize = pixelSize;
    return style;
}

// The margin leaves room for ink that hangs outside the layout box, which BlitText would otherwise
// clip. It also shifts everything: a layout position x is found at canvas column x + margin.
Image Render(const TextLayout& layout, GlyphAtlas& atlas, int margin = 8) {
    Image canvas = testing::MakeCanvas(static_cast<int>(layout.width) + 2 * margin,
                                       static_cast<int>(layout.height) + 2 * margin, kBackground);
    testing::BlitText(layout, atlas, canvas, margin, margin);
    return canvas;
}

TEST(TextLayout, ColourTagIsNotShownAndColoursItsGlyphs) {
    TextLayouter layouter(SharedFonts());
    const TextLayout layout = layouter.Layout("<color=green>Go</color>", StyleFor("en", 40));
    EXPECT_EQ(layout.text, "Go");
    // Two glyphs for "Go" means that no tag character was shaped.
    ASSERT_EQ(layout.glyphs.size(), 2u);
    for (const PositionedGlyph& glyph : layout.glyphs)
        EXPECT_EQ(glyph.color, Color::Hex(0x008000));

    // And on screen: the ink is green.
    GlyphAtlas atlas(SharedFonts(), 256);
    const Image canvas = Render(layout, atlas);
    const testing::InkBox ink = testing::FindInk(canvas, kBackground, 0, canvas.width);
    ASSERT_FALSE(ink.Empty());
    // Green 0x008000 has 128 in its green channel at full coverage, so a pixel above 100 is mostly
    // covered. Red and blue are 0 in both the text and the black background, so blending must
    // leave them at exactly 0, even on soft edges.
    int greenPixels = 0;
    for (int y = ink.top; y <= ink.bottom; ++y) {
        for (int x = ink.left; x <= ink.right; ++x) {
            const std::uint8_t* p = canvas.Pixel(x, y);
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[2], 0);
            greenPixels += p[1] > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(greenPixels, 50);

    // Colours follow the clusters they were given to, also when a tag splits a word.
    const TextLayout split = layouter.Layout("a<color=#FF0000>b</color>c", StyleFor("en", 20));
    // The tags cut "abc" into three one-letter colour runs; only the middle glyph may be red, and
    // the letters on both sides return to the base white.
    ASSERT_EQ(split.glyphs.size(), 3u);
    EXPECT_EQ(split.glyphs[0].color, Color::White());
    EXPECT_EQ(split.glyphs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(split.glyphs[2].color, Color::White());
}

TEST(TextLayout, ArabicFirstLetterEndsUpRightmost) {
    TextLayouter layouter(SharedFonts());
    const TextLayout layout = layouter.Layout("مرحبا", StyleFor("ar", 32));
    ASSERT_EQ(layout.glyphs.size(), 5u);
    // Glyph order in the list is not relied on here, only the pen positions. Cluster 0 is the
    // letter read first, which must stand furthest right.
    const auto rightmost = std::max_element(layout.glyphs.begin(), layout.glyphs.end(),
                                            [](const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_EQ(rightmost->cluster, 0u);
}

TEST(TextLayout, WrapsAtWordsWithinTheWidth) {
    TextLayouter layouter(SharedFonts());
    TextStyle style = StyleFor("en", 24);
    style.maxWidth = 220;
    // The note holds no tags, so line offsets into the laid-out text can be used directly on this
    // string.
    const std::string note =
        "While running, you will see different items on your way. Pick them up to be rewarded.";
    const TextLayout layout = layouter.Layout(note, style);
    ASSERT_GE(layout.lines.size(), 3u);
    // With a width limit, the layout reports the box's width, not that of its longest line.
    EXPECT_EQ(layout.width, 220);
    float previousBaseline = 0;
    std::string rejoined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, style.maxWidth);
        // Half of 220 is 110. This also holds the last line to that length, although it only gets
        // the leftover words, so a different note or size could fail here without any wrapping
        // error.
        EXPECT_GT(line.width, style.maxWidth * 0.5f);  // greedy: no line is cut early
        EXPECT_GT(line.baseline, previousBaseline);
        previousBaseline = line.baseline;
        if (line.begin > 0) {
            // The space at a break belongs to neither line: it sits just before the next line's
            // begin. Putting one space back per break must therefore rebuild the note exactly,
            // which shows that no byte was lost or repeated.
            EXPECT_EQ(note[line.begin - 1], ' ') << "line starts inside a word at byte " << line.begin;
            rejoined += ' ';
        }
        rejoined += note.substr(line.begin, line.end - line.begin);
    }
    EXPECT_EQ(rejoined, note);
    EXPECT_GE(layout.height, previousBaseline);

    // A word longer than the box is cut between letters; CJK breaks between ideographs.
    style.maxWidth = 60;
    for (const char* text : {"HOVERBOARDHOVERBOARD", "日本語日本語日本語"}) {
        SCOPED_TRACE(text);
        TextStyle cjk = style;
        // StyleFor returns a whole new style, so the width limit has to be set again; without it
        // the Japanese text would not be held to 60.
        if (text[0] != 'H') cjk = StyleFor("ja", 24), cjk.maxWidth = 60;
        const TextLayout cut = layouter.Layout(text, cjk);
        EXPECT_GE(cut.lines.size(), 3u);
        for (const TextLine& line : cut.lines)
            EXPECT_LE(line.width, cjk.maxWidth);
    }
}

TEST(TextLayout, HardBreaksAndLineHeight) {
    TextLayouter layouter(SharedFonts());
    TextStyle style = StyleFor("en", 20);
    const TextLayout one = layouter.Layout("COMPETITOR\n(Need to reset)", style);
    ASSERT_EQ(one.lines.size(), 2u);
    // The newline itself must be in neither line's range, or this substring would begin with it.
    EXPECT_EQ(one.text.substr(one.lines[1].begin, one.lines[1].end - one.lines[1].begin), "(Need to reset)");
    style.lineSpacing = 2;
    const TextLayout two = layouter.Layout("COMPETITOR\n(Need to reset)", style);
    // Only the distance between the two baselines is compared, so where the first baseline sits
    // does not matter.
    const float step1 = one.lines[1].baseline - one.lines[0].baseline;
    const float step2 = two.lines[1].baseline - two.lines[0].baseline;
    EXPECT_NEAR(step2, 2 * step1, 0.01f);
    // Empty text is valid input and takes up no height, not even that of one blank line.
    EXPECT_EQ(layouter.Layout("", style).glyphs.size(), 0u);
    EXPECT_EQ(layouter.Layout("", style).height, 0.0f);
}

TEST(TextLayout, AlignmentPlacesEachLineInTheBox) {
    TextLayouter layouter(SharedFonts());
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextStyle style = StyleFor("en", 20);
        style.maxWidth = 300;
        style.align = align;
        // Two lines of very different width show that each is placed by its own width, not by that
        // of the whole block.
        const TextLayout layout = layouter.Layout("Tap to play\nI", style);
        ASSERT_EQ(layout.lines.size(), 2u);
        for (std::size_t l = 0; l < layout.lines.size(); ++l) {
            // The smallest pen position on the line is its left edge. Pens are used rather than
            // ink, so the blank space beside a letter does not disturb the comparison.
            float left = 1e9f;
            for (const PositionedGlyph& g : layout.glyphs) {
                if (g.line == l) left = std::min(left, g.x);
            }
            const float slack = 300 - layout.lines[l].width;
            const float expected = align == TextAlign::Left     ? 0
                                   : align == TextAlign::Center ? slack / 2
                                                                : slack;
            EXPECT_NEAR(left, expected, 0.01f) << "line " << l;
        }
    }
}

// Vietnamese stacks marks above (and below) their base letter, inside the letter's own column.
TEST(TextLayout, VietnameseMarksSitOverTheirBaseInPixels) {
    FontLibrary& fonts = SharedFonts();
    TextLayouter layouter(fonts);
    GlyphAtlas atlas(fonts, 512);
    const TextStyle style = StyleFor("vi", 48);
    const int margin = 8;
    for (const char* markup : {"Tiếng Việt", "Tie\u0302\u0301ng Vie\u0323\u0302t"}) {
        const std::string text = markup;
        SCOPED_TRACE(text);
        const TextLayout layout = layouter.Layout(text, style);
        const Image canvas = Render(layout, atlas, margin);
        // Column of each cluster: from its first glyph's pen to the next cluster's pen.
        std::map<std::uint32_t, std::pair<float, float>> columns;
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            const PositionedGlyph& g = layout.glyphs[i];
            auto [it, fresh] = columns.try_emplace(g.cluster, g.x, g.x);
            (void)fresh;
            // A letter and its marks can be several glyphs in one cluster; the leftmost pen starts
            // the column.
            it->second.first = std::min(it->second.first, g.x);
        }
        // The map is sorted by byte offset, which in left-to-right text is also the order on
        // screen, so the next entry is the right-hand neighbour. The last column ends at the
        // layout's width. The cluster passed in must be in the map.
        auto columnOf = [&](std::uint32_t cluster) {
            auto it = columns.find(cluster);
            auto next = std::next(it);
            const float end = next != columns.end() ? next->second.first : layout.width;
            return std::pair<int, int>(margin + static_cast<int>(it->second.first),
                                       margin + static_cast<int>(end));
        };
        const float baseline = layout.lines[0].baseline + margin;
        const auto [nLeft, nRight] = columnOf(static_cast<std::uint32_t>(text.find('n')));
        const testing::InkBox n = testing::FindInk(canvas, kBackground, nLeft, nRight);
        ASSERT_FALSE(n.Empty());
        // The n carries no mark, so the top of its ink gives the x-height in canvas rows.
        const int xHeightTop = n.top;

        // "T" and "i" take one byte each, so the marked e starts at byte 2 in both spellings,
        // however many bytes its marks add.
        const std::uint32_t eCluster = 2;
        const auto [eLeft, eRight] = columnOf(eCluster);
        // The mark: ink clearly above the x-height, within the e's column.
        const testing::InkBox mark =
            testing::FindInk(canvas, kBackground, eLeft - 1, eRight + 1, 0, xHeightTop - 3);
        ASSERT_FALSE(mark.Empty()) << "no mark above the e";
        EXPECT_LT(mark.bottom, xHeightTop);
        // The base letter itself sits between x-height and baseline.
        const testing::InkBox base =
            testing::FindInk(canvas, kBackground, eLeft, eRight, xHeightTop, static_cast<int>(baseline) + 1);
        EXPECT_FALSE(base.Empty());
        // The mark stays over its own letter: nothing above the x-height reaches into the n's column, and
        // the mark's middle lies over the base letter.
        const testing::InkBox spill = testing::FindInk(canvas, kBackground, eLeft, nRight, 0, xHeightTop - 3);
        EXPECT_LE(spill.right, eRight + 1);
        const int markMiddle = (mark.left + mark.right) / 2;
        EXPECT_GE(markMiddle, base.left);
        EXPECT_LE(markMiddle, base.right);

        // "ệ" carries a dot below the baseline as well.
        const auto vietE = static_cast<std::uint32_t>(text.find("Vi") + 2);
        const auto [vLeft, vRight] = columnOf(vietE);
        // Starting two rows under the baseline keeps the rounded foot of the e itself from passing
        // for the dot.
        const testing::InkBox below =
            testing::FindInk(canvas, kBackground, vLeft, vRight, static_cast<int>(baseline) + 2);
        EXPECT_FALSE(below.Empty()) << "no dot below the second e";
    }
}

TEST(TextLayout, LatinLinesAndMissingFontsStillLayOut) {
    TextLayouter layouter(SharedFonts());
    TextStyle style;  // no font chosen: the layouter asks for the default face
    style.pixelSize = 20;
    const TextLayout layout = layouter.Layout("Quillrun", style);
    EXPECT_EQ(layout.glyphs.size(), 8u);
    for (const PositionedGlyph& g : layout.glyphs)
        EXPECT_NE(g.glyphId, 0u);
}

}  // namespace
}  // namespace qr
