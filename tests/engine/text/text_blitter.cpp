/*
 * Paints laid-out text into an image on the CPU and measures where the ink landed. MakeCanvas
 * fills the image, BlitText fetches each glyph's cell from the atlas and blends it over what is
 * there, and FindInk scans the result. The canvas must have four channels, and FindInk needs the
 * colour the canvas was filled with, or the background itself counts as ink.
 */
#include "tests/engine/text/text_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qr::testing {

namespace {
std::uint8_t ToByte(float v) {
    // Clamping comes first so that the rounded value fits a byte; 0.5 becomes 127.5 and rounds to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

Image MakeCanvas(int width, int height, Color background) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    // Widening the first factor makes the whole product a size_t instead of an int.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = ToByte(background.r);
        image.pixels[i + 1] = ToByte(background.g);
        image.pixels[i + 2] = ToByte(background.b);
        image.pixels[i + 3] = ToByte(background.a);
    }
    return image;
}

void BlitText(const TextLayout& layout, GlyphAtlas& atlas, Image& canvas, int originX, int originY) {
    for (const PositionedGlyph& glyph : layout.glyphs) {
        const AtlasGlyph* cell = atlas.Find(glyph.font, glyph.glyphId, layout.pixelSize);
        // A glyph without a cell or without a page has nothing to paint; its page number must not
        // reach PageImage.
        if (cell == nullptr || cell->page < 0) continue;
        const Image& page = atlas.PageImage(cell->page);
        // The pen position is rounded to whole pixels before the cell's offsets apply. Rows grow
        // downwards while the cell's top is measured upwards from the baseline, so it is
        // subtracted.
        const int left = originX + static_cast<int>(std::lround(glyph.x)) + cell->left;
        const int top = originY + static_cast<int>(std::lround(glyph.y)) - cell->top;
        for (int row = 0; row < cell->height; ++row) {
            const int y = top + row;
            if (y < 0 || y >= canvas.height) continue;
            for (int column = 0; column < cell->width; ++column) {
                const int x = left + column;
                if (x < 0 || x >= canvas.width) continue;
                const float coverage =
                    page.Pixel(cell->x + column, cell->y + row)[3] / 255.0f * glyph.color.a;
                if (coverage <= 0) continue;
                std::uint8_t* target =
                    canvas.pixels.data() + (static_cast<std::size_t>(y) * canvas.width + x) * 4;
                const float source[3] = {glyph.color.r, glyph.color.g, glyph.color.b};
                for (int c = 0; c < 3; ++c) {
                    const float under = target[c] / 255.0f;
                    // Moves each channel towards the glyph's colour by its coverage: white over
                    // black at 128 / 255 gives 128.
                    target[c] = ToByte(under + (source[c] - under) * coverage);
                }
                // Alpha only grows towards 1, so an opaque canvas stays opaque.
                target[3] = ToByte(target[3] / 255.0f + (1 - target[3] / 255.0f) * coverage);
            }
        }
    }
}

InkBox FindInk(const Image& canvas, Color background, int x0, int x1, int y0, int y1) {
    // The box starts inside out, so the first ink pixel sets all four edges, and with no ink it
    // stays Empty. Its edges are inclusive, unlike the x1 and y1 arguments.
    InkBox box;
    const int bg[3] = {ToByte(background.r), ToByte(background.g), ToByte(background.b)};
    x0 = std::max(x0, 0);
    x1 = std::min(x1, canvas.width);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, canvas.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The three channel differences are added up: on black, a grey of 32 per channel
            // reaches 96 and counts, while 31 gives 93 and does not. Alpha is not compared.
            const std::uint8_t* p = canvas.Pixel(x, y);
            // A faint anti-aliased fringe is not ink.
            if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) < 96) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

}  // namespace qr::testing
