/*
 * Turns glyphs into pixels on shared pages and remembers where each one landed. Find tries the
 * packed key first; on a miss it rasterises through the library's face, has Place reserve a
 * rectangle on the newest page, copies the coverage in and marks that page dirty. PageTexture
 * uploads a dirty page when asked for it, so look glyphs up before fetching the texture to draw
 * with. Once a new page opens, older ones receive no more glyphs.
 */
#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/io/log.h"

namespace qr {

namespace {
constexpr int kPadding = 1;  // empty pixels round each glyph so linear filtering does not bleed
}

GlyphAtlas::GlyphAtlas(FontLibrary& library, int pageSize)
    : library_(library), pageSize_(std::clamp(pageSize, 64, 4096)) {
    glyphs_.reserve(512);
}

// Packs font, size and glyph id from the top bits down: font 2 at 24 px, glyph 65 gives
// 0x0002001800000041. Font and size get 16 bits each, so keys are distinct only while both fit.
std::uint64_t GlyphAtlas::Key(FontId font, std::uint32_t glyphId, int pixelSize) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(font)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(pixelSize)) << 32) | glyphId;
}

// The returned reference holds only until the next page is added, since growing pages_ can move
// its elements.
GlyphAtlas::Page& GlyphAtlas::NewPage() {
    Page page;
    page.image.width = pageSize_;
    page.image.height = pageSize_;
    page.image.channels = 4;
    page.image.pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 0);
    // White everywhere, coverage in alpha: a material tints the glyph with its vertex colour.
    for (std::size_t i = 0; i < page.image.pixels.size(); i += 4) {
        page.image.pixels[i] = page.image.pixels[i + 1] = page.image.pixels[i + 2] = 255;
    }
    pages_.push_back(std::move(page));
    if (pages_.size() > 1) Log::Info("text: glyph atlas opened page ", pages_.size());
    return pages_.back();
}

// Fills the newest page left to right in shelves as tall as their tallest glyph. A 10x12 glyph
// takes 12x14 with padding, so on a fresh page it lands at (1, 1) and the next one starts at x =
// 13. False means the padded glyph is larger than a whole page, which is decided before any page
// is opened.
bool GlyphAtlas::Place(int width, int height, int& pageIndex, int& x, int& y) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > pageSize_ || h > pageSize_) return false;
    if (pages_.empty()) NewPage();
    Page* page = &pages_.back();
    if (page->shelfX + w > pageSize_) {  // next shelf
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (page->shelfY + h > pageSize_) page = &NewPage();
    x = page->shelfX + kPadding;
    y = page->shelfY + kPadding;
    page->shelfX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    pageIndex = static_cast<int>(pages_.size()) - 1;
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(FontId font, std::uint32_t glyphId, int pixelSize) {
    const std::uint64_t key = Key(font, glyphId, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    FT_Face face = library_.Face(font, pixelSize);
    if (face == nullptr || FT_Load_Glyph(face, glyphId, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return nullptr;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    AtlasGlyph glyph;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // A glyph without ink skips Place but is still stored, with page -1, so its next lookup is a
    // hit.
    if (glyph.width > 0 && glyph.height > 0) {
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY ||
            !Place(glyph.width, glyph.height, glyph.page, glyph.x, glyph.y)) {
            Log::Warning("text: glyph ", glyphId, " of '", library_.Info(font).family, "' at ", pixelSize,
                         " px cannot go into the atlas");
            return nullptr;
        }
        Page& page = pages_[static_cast<std::size_t>(glyph.page)];
        for (int row = 0; row < glyph.height; ++row) {
            // Rows are stepped by pitch, not width, because FreeType may pad them.
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* target = page.image.pixels.data() +
                                   (static_cast<std::size_t>(glyph.y + row) * pageSize_ + glyph.x) * 4;
            for (int column = 0; column < glyph.width; ++column)
                target[column * 4 + 3] = source[column];
        }
        page.dirty = true;
        const float scale = 1.0f / static_cast<float>(pageSize_);
        glyph.u0 = static_cast<float>(glyph.x) * scale;
        glyph.v0 = static_cast<float>(glyph.y) * scale;
        glyph.u1 = static_cast<float>(glyph.x + glyph.width) * scale;
        glyph.v1 = static_cast<float>(glyph.y + glyph.height) * scale;
    } else {
        glyph.width = glyph.height = 0;
    }
    // Growing an unordered_map does not move its elements, so this pointer stays valid through
    // later calls to Find.
    return &glyphs_.emplace(key, glyph).first->second;
}

const TextureHandle& GlyphAtlas::PageTexture(int pageIndex) {
    Page& page = pages_[static_cast<std::size_t>(pageIndex)];
    if (!page.texture) {
        page.texture = Texture::FromImage(page.image);
        page.dirty = false;
    } else if (page.dirty) {
        page.texture->SetImage(page.image);
        page.dirty = false;
    }
    return page.texture;
}

}  // namespace qr
