/*
 * Registers the page icons with the sprite atlas, all in one call, each under the name that finds
 * it later. A sprite is a function of a point that combines signed distances: std::min joins
 * shapes, std::max intersects them and a minus sign cuts one out. Mask turns the result into a
 * single-colour picture, while Compose stacks coloured layers.
 */
#include "scenes/art/page_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_shapes.h"

namespace qr::art {

using namespace ui::shapes;

namespace {

constexpr Color kOutline = Color::Hex(0x1D2433, 0.9f);
constexpr Color kRed = Color::Hex(0xE5484D);
constexpr Color kGold = Color::Hex(0xFFC93C);

}  // namespace

void RegisterPageSprites(ui::SpriteAtlas& atlas) {
    atlas.Register("IconShare", 128, 128, [](Vec2 p, float px) {
        const Vec2 a{0.5f, 0.55f}, b{-0.5f, 0}, c{0.5f, -0.55f};
        const float links = std::min(Segment(p, a, b, 0.08f), Segment(p, b, c, 0.08f));
        const float dots = std::min(std::min(Circle(p, a, 0.26f), Circle(p, b, 0.26f)), Circle(p, c, 0.26f));
        return Mask(std::min(links, dots), px);
    });
    atlas.Register("IconInvite", 128, 128, [](Vec2 p, float px) {
        // The head ends at y = 0.1 and the shoulders start at -0.08, which leaves a gap between
        // the two.
        const float person = std::min(Circle(p, {-0.2f, 0.38f}, 0.28f),
                                      std::max(Circle(p, {-0.2f, -0.7f}, 0.62f), p.y - 0.0f));
        const float plus =
            std::min(Box(p, {0.62f, 0.1f}, {0.3f, 0.08f}), Box(p, {0.62f, 0.1f}, {0.08f, 0.3f}));
        return Mask(std::min(person, plus), px);
    });
    atlas.Register("IconPrivacy", 128, 128, [](Vec2 p, float px) {
        const float shield = std::min(Box(p, {0, 0.3f}, {0.62f, 0.45f}, 0.08f),
                                      Polygon(p, {{-0.62f, 0.0f}, {0, -0.9f}, {0.62f, 0.0f}}));
        const float mark = std::min(Segment(p, {-0.25f, 0.05f}, {-0.05f, -0.2f}, 0.08f),
                                    Segment(p, {-0.05f, -0.2f}, {0.3f, 0.35f}, 0.08f));
        // The tick is cut out of the shield, so it shows as a hole and needs no second colour.
        return Mask(std::max(shield, -mark), px);
    });
    atlas.Register("IconService", 128, 128, [](Vec2 p, float px) {
        // The second term keeps what lies above y = -0.05, the upper arc of the ring. The ear pads
        // reach up to 0.16 and so cover its cut ends.
        const float band = std::max(Ring(p, {0, 0.05f}, 0.62f, 0.12f), -(p.y + 0.05f));
        const float ears = std::min(Box(p, {-0.62f, -0.1f}, {0.14f, 0.26f}, 0.08f),
                                    Box(p, {0.62f, -0.1f}, {0.14f, 0.26f}, 0.08f));
        const float mic =
            std::min(Segment(p, {0.55f, -0.35f}, {0.15f, -0.72f}, 0.05f), Circle(p, {0.1f, -0.74f}, 0.1f));
        return Mask(std::min(std::min(band, ears), mic), px);
    });
    atlas.Register("IconQuit", 128, 128, [](Vec2 p, float px) {
        // A ring with a gap at the top, and the bar through the gap.
        const float arc = std::max(Ring(p, {0, -0.05f}, 0.6f, 0.14f), -Box(p, {0, 0.5f}, {0.26f, 0.4f}));
        // The slot cut from the ring is 0.26 wide to each side and the bar 0.08, so 0.18 stays
        // free on both sides.
        const float bar = Box(p, {0, 0.35f}, {0.08f, 0.42f}, 0.06f);
        return Mask(std::min(arc, bar), px);
    });
    atlas.Register("IconPlus", 128, 128, [](Vec2 p, float px) {
        return Mask(std::min(Box(p, {0, 0}, {0.62f, 0.16f}, 0.08f), Box(p, {0, 0}, {0.16f, 0.62f}, 0.08f)),
                    px);
    });
    atlas.Register("IconSale", 128, 128, [](Vec2 p, float px) {
        const float burst = Star(p, {0, 0}, 0.98f, 0.78f, 12);
        const float percent =
            std::min(std::min(Circle(p, {-0.25f, 0.25f}, 0.13f), Circle(p, {0.25f, -0.25f}, 0.13f)),
                     Segment(p, {-0.3f, -0.35f}, {0.3f, 0.35f}, 0.06f));
        // Back to front: the outline is the burst grown by 0.05, and the percent sign has to come
        // last or the red would cover it.
        return Compose({{burst - 0.05f, kOutline}, {burst, kRed}, {percent, kGold}}, px);
    });
    atlas.Register(
        "LevelBar", 64, 32,
        [](Vec2 p, float px) {
            return Mask(Box(p, {0, 0}, {0.85f, 0.6f}, 0.3f), px);
        },
        10);
}

}  // namespace qr::art
