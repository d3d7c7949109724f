// The canvas's laid-out copy of one ui::Text: the glyph quads in pixels and what they were made from, so
// a text is shaped again only when it or its look changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/text_layout.h"
#include "engine/ui/text.h"

namespace qr::ui {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels from the block's top-left, y down
    int page;
    int atlasX, atlasY, atlasWidth, atlasHeight;  // pixels in the glyph page
    Color color;
};

struct TextRenderCache {
    std::uint32_t version = 0xFFFFFFFFu;
    int pixelSize = 0;
    char fontRole = 0;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool richText = true;
    float wrapWidth = 0;
    int minFontSize = 0;
    Vec2 fitBox;  // pixels; only a best-fit text is laid out again when its rect changes
    Color color;
    std::uint32_t languageGeneration = 0;
    std::string language;         // the text's own language when it was laid out
    const void* owner = nullptr;  // the canvas system that made it

    TextLayout layout;
    std::vector<GlyphQuad> quads;
};

}  // namespace qr::ui
