// A small CPU painter for laid-out text, for tests and tools: draws each glyph from the atlas into an
// RGBA image with alpha blending, and finds where ink landed.
#pragma once

#include "engine/core/math.h"
#include "engine/io/image.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace qr::testing {

Image MakeCanvas(int width, int height, Color background);

// Draws `layout` with its top-left corner at (originX, originY) of `canvas` (RGBA). Clips at the edges.
void BlitText(const TextLayout& layout, GlyphAtlas& atlas, Image& canvas, int originX, int originY);

// The rows and columns holding pixels that differ from `background` inside the column range
// [x0, x1); empty (top > bottom) when there are none.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
};
InkBox FindInk(const Image& canvas, Color background, int x0, int x1, int y0 = 0, int y1 = 1 << 30);

}  // namespace qr::testing
