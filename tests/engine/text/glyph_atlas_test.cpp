/*
 * Exercises the cache that draws glyphs into square pages and hands out their rectangles. Find
 * draws a glyph on first request and afterwards returns the stored entry, keyed by font, glyph and
 * size; PageTexture gives the texture for a page's image. One test checks that repeated use
 * allocates nothing, the other that small pages fill up, new ones open and the placed rectangles
 * stay valid.
 */
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include "engine/text/text_layout.h"
#include "tests/engine/text/shared_fonts.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

using testing::SharedFonts;

TEST(GlyphAtlas, CachedGlyphsCostNoAllocation) {
    FontLibrary& fonts = SharedFonts();
    TextLayouter layouter(fonts);
    TextStyle style;
    style.font = fonts.Find("Noto Sans");
    style.pixelSize = 24;
    const TextLayout layout = layouter.Layout("Tap to play <color=lime>HOVERBOARD</color> 日本語", style);
    GlyphAtlas atlas(fonts);
    // This first pass fills the cache. Each glyph is looked up in its own font, because the
    // Japanese part may come from a fallback face and a glyph id means nothing outside its font.
    for (const PositionedGlyph& g : layout.glyphs)
        ASSERT_NE(atlas.Find(g.font, g.glyphId, 24), nullptr);
    const std::size_t cached = atlas.GlyphCount();
    // The first request for the texture may allocate, so it is made before counting starts.
    atlas.PageTexture(0);

    testing::AllocationScope scope;
    for (int frame = 0; frame < 3; ++frame) {
        for (const PositionedGlyph& g : layout.glyphs)
            atlas.Find(g.font, g.glyphId, 24);
        atlas.PageTexture(0);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(atlas.GlyphCount(), cached);
    // The space is cached too, as a glyph without ink.
    const AtlasGlyph* space = atlas.Find(style.font, layout.glyphs[3].glyphId, 24);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->page, -1);
}

TEST(GlyphAtlas, FullPagesOpenNewOnesAndRectanglesNeverOverlap) {
    FontLibrary& fonts = SharedFonts();
    const FontId font = fonts.Find("Noto Sans");
    // Pages of 64 by 64 are far too small for 64 glyph ids at 20 pixels, which forces the atlas to
    // open more.
    GlyphAtlas atlas(fonts, 64);
    std::vector<AtlasGlyph> placed;
    for (std::uint32_t glyphId = 36; glyphId < 100; ++glyphId) {
        const AtlasGlyph* glyph = atlas.Find(font, glyphId, 20);
        ASSERT_NE(glyph, nullptr);
        // Entries are copied, so the checks below do not depend on pointers from earlier lookups.
        // Glyphs without ink have no rectangle and are left out.
        if (glyph->page >= 0) placed.push_back(*glyph);
    }
    EXPECT_GT(atlas.PageCount(), 1);
    // Same glyph, other size: its own entry.
    EXPECT_NE(atlas.Find(font, 40, 20), atlas.Find(font, 40, 30));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph& a = placed[i];
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.x + a.width, 64);
        EXPECT_LE(a.y + a.height, 64);
        // Texture coordinates are fractions of the page: a glyph 16 wide on a page of 64 spans
        // 0.25.
        EXPECT_FLOAT_EQ(a.u1 - a.u0, a.width / 64.0f);
        EXPECT_FLOAT_EQ(a.v1 - a.v0, a.height / 64.0f);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasGlyph& b = placed[j];
            // Two rectangles are apart if they lie on different pages or one ends at or before the
            // start of the other on either axis. Touching edges are allowed: x 0 with width 10 and
            // x 10 do not overlap.
            const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
        // Ink landed in the rectangle (alpha), the colour channels stay white for tinting.
        const Image& page = atlas.PageImage(a.page);
        int ink = 0;
        for (int y = a.y; y < a.y + a.height; ++y) {
            for (int x = a.x; x < a.x + a.width; ++x)
                ink += page.Pixel(x, y)[3] > 128 ? 1 : 0;
        }
        EXPECT_GT(ink, 0);
        // The corner is white whether or not ink reaches it, since coverage is kept in alpha
        // alone.
        EXPECT_EQ(page.Pixel(a.x, a.y)[0], 255);
    }
    const TextureHandle& texture = atlas.PageTexture(0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->pixels(), atlas.PageImage(0).pixels);
}

}  // namespace
}  // namespace qr
