// SpriteAtlas: the canvas's pictures, painted in code once at start-up into one RGBA image (shapes from
// signed distances, so edges are smooth at any size). A sprite has a name, its pixel rectangle and an
// optional border for nine-slice stretching (panels and buttons keep round corners at any size).
// Further sprites can be registered by name before the first frame is drawn. A widget names its sprite
// with a SpriteName, which remembers the entry it was found at: drawing looks a sprite up by index, and by
// name only when the name or the atlas has changed.
#pragma once

#include <cstdint>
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

// The name of a sprite, as a widget holds it, with the atlas entry it was last found at.
class SpriteName {
  public:
    SpriteName() = default;
    explicit SpriteName(std::string name) : name_(std::move(name)) {}
    SpriteName& operator=(std::string name) {
        if (name != name_) Rename(std::move(name));
        return *this;
    }
    SpriteName& operator=(std::string_view name) {
        if (name != name_) Rename(std::string(name));
        return *this;
    }
    SpriteName& operator=(const char* name) { return *this = std::string_view(name); }

    const std::string& str() const { return name_; }
    operator const std::string&() const { return name_; }
    bool empty() const { return name_.empty(); }
    friend bool operator==(const SpriteName& a, std::string_view b) { return a.name_ == b; }

  private:
    friend class SpriteAtlas;
    void Rename(std::string name) {
        name_ = std::move(name);
        generation_ = 0;
    }
    std::string name_;
    mutable std::uint64_t generation_ = 0;  // of the atlas `index_` was found in; 0: not looked up yet
    mutable int index_ = -1;                // -1: no such sprite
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

    // By name (allocates nothing); null when there is no such sprite or the atlas is not packed yet.
    const Sprite* Find(std::string_view name) const;
    // By the entry the name was last found at, looked up again only when the name or the atlas changed.
    const Sprite* Find(const SpriteName& name) const;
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
    // Looks strings up by string_view without making a std::string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    int IndexOf(std::string_view name) const;
    void Changed();

    std::vector<std::pair<std::string, Entry>> entries_;
    std::vector<Sprite> sprites_;  // packed, in the order of entries_
    ByName<int> spriteIndex_;
    ByName<std::string> aliases_;
    std::uint64_t generation_ = 0;  // unique across atlases: a SpriteName found here matches no other
    Sprite white_;
    qr::Image image_;
    bool changed_ = true;
};

}  // namespace qr::ui
