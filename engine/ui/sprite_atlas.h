// SpriteAtlas: the canvas's pictures, painted in code once at start-up into one RGBA image (shapes from
// signed distances, so edges are smooth at any size). A sprite has a name, its pixel rectangle and an
// optional border for nine-slice stretching (panels and buttons keep round corners at any size).
// Further sprites can be registered by name before the first frame is drawn.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/image.h"

namespace qr::ui {

struct Sprite {
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas image, top row first
    // Nine-slice border in sprite pixels (left, bottom, right, top); all 0 for a plain picture.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Sprite pixels per canvas unit: a border of 24 pixels at 2 draws 12 units wide.
    float pixelsPerUnit = 2;
    bool sliced() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

// Paints one sprite: returns the colour (straight alpha) at a point of the sprite's square, in
// -1..1 both ways (y up); `pixel` is the size of one pixel in those units (for smooth edges).
using SpritePainter = std::function<Color(Vec2 p, float pixel)>;

class SpriteAtlas {
  public:
    // Starts with "White" and "Circle"; the game registers its own pictures.
    SpriteAtlas();

    // Adds (or replaces) a sprite painted at `width` x `height` pixels.
    void Register(std::string name, int width, int height, SpritePainter painter, float border = 0,
                  float pixelsPerUnit = 2);
    // Another name for a sprite already registered.
    void Alias(std::string name, std::string_view target);

    const Sprite* Find(std::string_view name) const;
    // A small fully white patch, for plain coloured rectangles (and everything untextured).
    const Sprite& White() const { return white_; }

    // The painted image (packed on first use after a change). `width` is at least `minWidth`.
    const qr::Image& Pack(int minWidth);
    bool changed() const { return changed_; }
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        int width, height;
        SpritePainter painter;
        float border, pixelsPerUnit;
    };
    std::vector<std::pair<std::string, Entry>> entries_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::unordered_map<std::string, std::string> aliases_;
    Sprite white_;
    qr::Image image_;
    bool changed_ = true;
};

}  // namespace qr::ui
