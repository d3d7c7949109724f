// The glyph atlas: glyphs rasterised by FreeType once per (font, glyph id, pixel size) into RGBA8 pages
// (white, coverage in alpha) that a material samples. A full page opens a new one. Looking up a glyph that
// is already in the atlas allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/io/image.h"
#include "engine/render/texture.h"
#include "engine/text/font_library.h"

namespace qr {

struct AtlasGlyph {
    int page = -1;     // -1 for glyphs with no ink (spaces)
    int x = 0, y = 0;  // pixel rectangle in the page, top row first
    int width = 0, height = 0;
    int left = 0;                          // bitmap offset from the pen: right of it ...
    int top = 0;                           // ... and above the baseline
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the same rectangle in 0..1, v from the top row
};

class GlyphAtlas {
  public:
    // `pageSize` is clamped to 64..4096.
    explicit GlyphAtlas(FontLibrary& library, int pageSize = 1024);

    // The glyph, rasterised now if it is not in the atlas yet; nullptr when the font cannot give it.
    const AtlasGlyph* Find(FontId font, std::uint32_t glyphId, int pixelSize);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    std::size_t GlyphCount() const { return glyphs_.size(); }
    // The page's pixels as drawn so far (RGBA8).
    const Image& PageImage(int page) const { return pages_[static_cast<std::size_t>(page)].image; }
    // The page's texture, brought up to date with its pixels when glyphs were added since the last call.
    const TextureHandle& PageTexture(int page);

  private:
    struct Page {
        Image image;
        TextureHandle texture;
        bool dirty = true;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    static std::uint64_t Key(FontId font, std::uint32_t glyphId, int pixelSize);
    bool Place(int width, int height, int& page, int& x, int& y);
    Page& NewPage();

    FontLibrary& library_;
    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace qr
