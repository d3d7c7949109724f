/*
 * Draws the menu's social icons, the arrows and a field background as distance functions that the
 * atlas evaluates per pixel. A distance is negative inside a shape, so min joins shapes, max with
 * a negated one cuts, and Mask turns the result into a picture.
 */
#include "scenes/art/social_art.h"

#include <algorithm>

#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_shapes.h"

namespace qr::art {

using namespace ui::shapes;

void RegisterSocialSprites(ui::SpriteAtlas& atlas) {
    // Three joined dots: a share.
    atlas.Register("IconShare", 128, 128, [](Vec2 p, float px) {
        const Vec2 a{-0.5f, 0}, b{0.45f, 0.5f}, c{0.45f, -0.5f};
        float d = std::min(Segment(p, a, b, 0.08f), Segment(p, a, c, 0.08f));
        d = std::min(d, std::min(Circle(p, a, 0.24f), std::min(Circle(p, b, 0.24f), Circle(p, c, 0.24f))));
        return Mask(d, px);
    });
    // A letter with a plus: an invitation.
    atlas.Register("IconInvite", 128, 128, [](Vec2 p, float px) {
        const float envelope = Box(p, {-0.12f, -0.1f}, {0.62f, 0.42f}, 0.06f);
        const float flap = std::min(Segment(p, {-0.68f, 0.26f}, {-0.12f, -0.14f}, 0.07f),
                                    Segment(p, {0.44f, 0.26f}, {-0.12f, -0.14f}, 0.07f));
        // The inner box is cut out of the envelope except where the flap runs, which leaves a
        // frame with the two fold lines.
        const float letter = std::max(envelope, -std::max(Box(p, {-0.12f, -0.1f}, {0.5f, 0.3f}), -flap));
        const float plus =
            std::min(Box(p, {0.6f, 0.52f}, {0.26f, 0.07f}), Box(p, {0.6f, 0.52f}, {0.07f, 0.26f}));
        return Mask(std::min(letter, std::max(plus, -Circle(p, {0.6f, 0.52f}, 0.4f)) - 0.0f), px);
    });
    // Two figures, the front one larger: friends.
    atlas.Register("IconFriends", 128, 128, [](Vec2 p, float px) {
        // The body is a circle cut flat just below at.y, and the head sits above it.
        auto figure = [&](Vec2 at, float size) {
            return std::min(
                Circle(p, {at.x, at.y + 0.45f * size}, 0.28f * size),
                std::max(Circle(p, {at.x, at.y - 0.6f * size}, 0.62f * size), p.y - at.y + 0.02f));
        };
        const float back = figure({0.35f, 0.05f}, 0.8f);
        const float front = figure({-0.2f, -0.05f}, 1.0f);
        // The back figure is cut 0.1 outside the front one, so a gap separates them.
        return Mask(std::min(front, std::max(back, -(front - 0.1f))), px);
    });
    atlas.Register("IconArrowLeft", 64, 64, [](Vec2 p, float px) {
        // Subtracting 0.05 grows the triangle and rounds its corners.
        return Mask(Polygon(p, {{0.45f, -0.75f}, {0.45f, 0.75f}, {-0.6f, 0}}) - 0.05f, px);
    });
    atlas.Register("IconArrowRight", 64, 64, [](Vec2 p, float px) {
        return Mask(Polygon(p, {{-0.45f, -0.75f}, {0.6f, 0}, {-0.45f, 0.75f}}) - 0.05f, px);
    });
    // The corner radius of 0.4 is 6.4 of the 32 pixels, which fits within the border of 10.
    atlas.Register(
        "FieldBackground", 32, 32,
        [](Vec2 p, float px) {
            return Mask(Box(p, {0, 0}, {1 - px, 1 - px}, 0.4f), px);
        },
        10);
}

}  // namespace qr::art
