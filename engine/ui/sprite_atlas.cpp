/*
 * Keeps a list of named painters and turns them into one RGBA image, with a table from name to
 * pixel rectangle. Registering or aliasing touches no pixels; Pack places, paints and indexes the
 * whole list in one go, so a new name is not found until the next Pack. Each change takes a fresh
 * generation number, which tells a SpriteName that its remembered index is stale. Pointers
 * returned by Find lead into sprites_, which a repack refills.
 */
#include "engine/ui/sprite_atlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/ui/sprite_shapes.h"

namespace qr::ui {

namespace {
// Starts at 1 because generation 0 in a SpriteName means "not looked up yet".
std::atomic<std::uint64_t> nextGeneration{1};
}  // namespace

SpriteAtlas::SpriteAtlas() {
    Changed();
    // The two pictures every canvas can count on: a white patch for plain rectangles and a disc for round
    // fills. Everything else is the game's (or a tool's) to register.
    Register(
        "White", 8, 8, [](Vec2, float) { return Color::White(); }, 0, 1);
    // The radius stops one pixel short of the edge, which leaves room for the smooth rim: at 128
    // pixels `pixel` is 0.0156 and the radius 0.984.
    Register("Circle", 128, 128, [](Vec2 p, float pixel) {
        return shapes::Mask(shapes::Circle(p, {0, 0}, 1 - pixel), pixel);
    });
}

void SpriteAtlas::Changed() {
    generation_ = nextGeneration.fetch_add(1, std::memory_order_relaxed);
}

void SpriteAtlas::Register(std::string name, int width, int height, SpritePainter painter, float border,
                           float pixelsPerUnit) {
    // A pixelsPerUnit of zero or less becomes 1, since nine-slice drawing divides by it.
    Entry entry{std::clamp(width, 1, 1024), std::clamp(height, 1, 1024), std::move(painter), border,
                pixelsPerUnit > 0 ? pixelsPerUnit : 1};
    for (auto& [n, e] : entries_)
        if (n == name) {
            // Replacing in place keeps the entry's position, so the other sprites keep their
            // indices.
            e = std::move(entry);
            changed_ = true;
            Changed();
            return;
        }
    entries_.emplace_back(std::move(name), std::move(entry));
    changed_ = true;
    Changed();
}

void SpriteAtlas::Alias(std::string name, std::string_view target) {
    aliases_[std::move(name)] = std::string(target);
    Changed();
}

int SpriteAtlas::IndexOf(std::string_view name) const {
    if (name.empty()) return -1;
    // An alias wins over a sprite of the same name, and one step is followed: an alias of an alias
    // finds nothing.
    if (auto a = aliases_.find(name); a != aliases_.end()) name = a->second;
    auto it = spriteIndex_.find(name);
    return it == spriteIndex_.end() ? -1 : it->second;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &sprites_[static_cast<std::size_t>(index)];
}

const Sprite* SpriteAtlas::Find(const SpriteName& name) const {
    if (name.generation_ != generation_) {
        // A miss is remembered too, as -1, and is not searched for again until the generation
        // moves on.
        name.index_ = IndexOf(name.str());
        name.generation_ = generation_;
    }
    return name.index_ < 0 ? nullptr : &sprites_[static_cast<std::size_t>(name.index_)];
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [n, e] : entries_)
        names.push_back(n);
    for (const auto& [n, t] : aliases_)
        names.push_back(n);
    return names;
}

const qr::Image& SpriteAtlas::Pack(int minWidth) {
    if (!changed_ && image_.width >= minWidth) return image_;
    const int width = std::max(minWidth, 512);
    constexpr int kPad = 2;
    // Shelf packing, tallest first so the shelves stay tight.
    std::vector<std::size_t> order(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries_[a].second.height > entries_[b].second.height;
    });
    std::vector<std::pair<int, int>> at(entries_.size());
    // Starting the shelf at height 8 keeps the second shelf below the white patch.
    int x = 8 + kPad, y = kPad, shelf = 8;  // the white patch sits in the top-left corner
    for (std::size_t i : order) {
        const Entry& e = entries_[i].second;
        // With width 512 and 128-pixel sprites, x goes 10, 140, 270, 400; the fourth would end at
        // 530, so it opens a shelf at x 2, y 132.
        if (x + e.width + kPad > width) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += e.width + kPad;
        shelf = std::max(shelf, e.height);
    }
    const int height = y + shelf + kPad;
    image_.width = width;
    image_.height = height;
    image_.channels = 4;
    image_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px)
            std::fill_n(image_.pixels.data() + (static_cast<std::size_t>(py) * width + px) * 4, 4, 255);
    // The middle 4x4 of the 8x8 block, so filtered sampling at its edges still reads white.
    white_ = {2, 2, 4, 4};
    white_.pixelsPerUnit = 1;

    sprites_.assign(entries_.size(), Sprite{});
    spriteIndex_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& [name, e] = entries_[i];
        const auto [sx, sy] = at[i];
        // For 128x64 the longer side spans -1..1 and the shorter one about -0.5..0.5, so circles
        // stay round.
        const float pixel = 2.0f / static_cast<float>(std::max(e.width, e.height));
        for (int py = 0; py < e.height; ++py) {
            for (int px = 0; px < e.width; ++px) {
                // Square sprite space: -1..1 along the longer side, y up.
                const Vec2 p{((static_cast<float>(px) + 0.5f) - e.width * 0.5f) * pixel,
                             (e.height * 0.5f - (static_cast<float>(py) + 0.5f)) * pixel};
                const Color c = e.painter(p, pixel);
                std::uint8_t* out =
                    image_.pixels.data() +
                    (static_cast<std::size_t>(sy + py) * width + static_cast<std::size_t>(sx + px)) * 4;
                out[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                out[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                out[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
            }
        }
        Sprite s{sx, sy, e.width, e.height};
        s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = e.border;
        s.pixelsPerUnit = e.pixelsPerUnit;
        sprites_[i] = s;
        spriteIndex_[name] = static_cast<int>(i);
    }
    changed_ = false;
    // A SpriteName looked up between Register and this point holds an old index or -1; a new
    // generation makes it look again.
    Changed();
    return image_;
}

}  // namespace qr::ui
