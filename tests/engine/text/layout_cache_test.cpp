// Captions that come back are copied from the cache: the same layout as the first time, without shaping
// and without allocating; a different look is a different caption.
#include "engine/text/layout_cache.h"

#include <gtest/gtest.h>

#include "engine/text/text_layout.h"
#include "tests/engine/text/shared_fonts.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

using testing::SharedFonts;

TextStyle Style(int pixelSize = 28) {
    TextStyle style;
    style.font = SharedFonts().Find("Noto Sans");
    style.language = "en";
    style.pixelSize = pixelSize;
    style.maxWidth = 200;
    return style;
}

void ExpectSame(const TextLayout& a, const TextLayout& b) {
    EXPECT_EQ(a.text, b.text);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        EXPECT_EQ(a.glyphs[i].glyphId, b.glyphs[i].glyphId);
        EXPECT_EQ(a.glyphs[i].x, b.glyphs[i].x);
        EXPECT_EQ(a.glyphs[i].y, b.glyphs[i].y);
        EXPECT_EQ(a.glyphs[i].line, b.glyphs[i].line);
    }
    EXPECT_EQ(a.lines.size(), b.lines.size());
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

TEST(LayoutCache, ACaptionThatComesBackIsCopiedNotShaped) {
    TextLayouter layouter(SharedFonts());
    const char* caption = "Swipe <color=lime>up</color> to jump over the barrier";
    TextLayout first, again;
    layouter.Layout(caption, Style(), first);
    layouter.Layout(caption, Style(), again);        // copied, into storage that grows to hold it
    layouter.Layout("Tap to play", Style(), again);  // another caption in between
    EXPECT_EQ(layouter.counts().shaped, 2u);
    const TextStyle style = Style();  // finding the font by name is not part of laying out
    testing::AllocationScope scope;
    layouter.Layout(caption, style, again);
    EXPECT_EQ(scope.ThreadCount(), 0u);
    EXPECT_EQ(layouter.counts().cached, 2u);
    EXPECT_EQ(layouter.counts().shaped, 2u);
    ExpectSame(first, again);
    EXPECT_GT(first.lines.size(), 1u);  // wrapped, and the copy keeps its lines
}

TEST(LayoutCache, ADifferentLookIsADifferentCaption) {
    TextLayouter layouter(SharedFonts());
    TextLayout layout;
    TextStyle style = Style();
    layouter.Layout("Game over", style, layout);
    const auto changes = {+[](TextStyle& s) { s.pixelSize = 40; },
                          +[](TextStyle& s) { s.color = Color::Hex(0xFF0000); },
                          +[](TextStyle& s) { s.align = TextAlign::Right; },
                          +[](TextStyle& s) { s.maxWidth = 50; },
                          +[](TextStyle& s) { s.language = "vi"; },
                          +[](TextStyle& s) { s.richText = false; }};
    std::uint64_t shaped = layouter.counts().shaped;
    for (auto change : changes) {
        TextStyle other = style;
        change(other);
        layouter.Layout("Game over", other, layout);
        EXPECT_EQ(layouter.counts().shaped, ++shaped);
    }
}

TEST(LayoutCache, TheLeastRecentlyUsedCaptionMakesRoom) {
    LayoutCache cache;
    TextLayout layout;
    layout.text = "x";
    const TextStyle style = Style();
    cache.Store("kept", style, layout);
    for (std::size_t i = 0; i < LayoutCache::kEntries + 5; ++i) {
        TextLayout probe;
        EXPECT_TRUE(cache.Find("kept", style, probe));  // used all the time: never the one replaced
        cache.Store("caption " + std::to_string(i), style, layout);
    }
    TextLayout probe;
    EXPECT_FALSE(cache.Find("caption 0", style, probe));
    EXPECT_TRUE(cache.Find("caption " + std::to_string(LayoutCache::kEntries + 4), style, probe));
    cache.Clear();
    EXPECT_FALSE(cache.Find("kept", style, probe));
}

}  // namespace
}  // namespace qr
