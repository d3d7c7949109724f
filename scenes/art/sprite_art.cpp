/*
 * Registers the game's interface pictures in a sprite atlas, each as a small function that gives
 * the colour at a point. Points run from -1 to 1 on both axes, and the second argument is the size
 * of a pixel in those units. Most functions build signed distances, negative inside: min joins
 * shapes, max intersects them, and max with a negated distance cuts a hole. Mask makes a picture
 * from one distance, while Compose paints a list of distance and colour pairs in order, so later
 * layers cover earlier ones. The aliases at the end give further names to pictures registered
 * before them.
 */
#include "scenes/art/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_shapes.h"

namespace qr::art {

using namespace ui::shapes;
using ui::SpriteAtlas;

namespace {

constexpr Color kWhite = Color::White();
// Slightly see-through, and used as the first layer under many icons so that they stand out from
// the background.
constexpr Color kOutline = Color::Hex(0x1D2433, 0.9f);
constexpr Color kGold = Color::Hex(0xFFC93C);
constexpr Color kGoldDark = Color::Hex(0xE08E0B);
constexpr Color kGoldLight = Color::Hex(0xFFE38A);

}  // namespace

void RegisterGameSprites(SpriteAtlas& atlas) {
    // ---- shapes that stretch ----
    auto rounded = [](float radius) {
        // The radius is captured by value because the returned function outlives this call. Taking
        // one pixel off the half size leaves room for the soft edge inside the sprite.
        return [radius](Vec2 p, float pixel) {
            return Mask(Box(p, {0, 0}, {1 - pixel, 1 - pixel}, radius), pixel);
        };
    };
    // 64 pixels = 2 units: a radius of 20 pixels is 0.625.
    atlas.Register("RoundedRect", 64, 64, rounded(0.625f), 24);
    // At 32 pixels a unit is 16 pixels, so the radius of 0.5 is 8 and stays within the border of
    // 10.
    atlas.Register("RoundedRectSmall", 32, 32, rounded(0.5f), 10);
    // The ends are full half circles, so the border of 31 on both sides leaves just 2 of the 64
    // pixels in the middle to stretch.
    atlas.Register("Pill", 64, 64, rounded(1.0f), 31);
    atlas.Register(
        "RoundedOutline", 64, 64,
        [](Vec2 p, float pixel) {
            // The absolute value turns the filled box into its edge line, and 2.5 pixels to either
            // side make it 5 wide. The box is inset by 4 pixels, so the line ends 1.5 pixels
            // before the sprite's border.
            return Mask(std::fabs(Box(p, {0, 0}, {1 - 4 * pixel, 1 - 4 * pixel}, 0.55f)) - 2.5f * pixel,
                        pixel);
        },
        24);
    atlas.Register(
        "Shadow", 64, 64,
        [](Vec2 p, float) {
            const float d = Box(p, {0, 0}, {0.55f, 0.55f}, 0.3f);
            // Full strength up to 0.05 inside the box, fading to nothing at 0.35 outside it. That
            // is 0.55 + 0.35 = 0.9 from the centre, so the fade ends before the sprite does.
            // Squaring softens the tail: halfway, at 0.15, the alpha is 0.25.
            const float a = std::clamp(1.0f - (d + 0.05f) / 0.4f, 0.0f, 1.0f);
            return Color(0, 0, 0, a * a);
        },
        30);
    atlas.Register("Ring", 128, 128, [](Vec2 p, float pixel) {
        // The ring's width is split evenly about its radius, so it covers 0.76 to 0.96 and stays
        // inside the sprite.
        return Mask(Ring(p, {0, 0}, 0.86f, 0.2f), pixel);
    });
    atlas.Register("RadialGlow", 128, 128, [](Vec2 p, float) {
        // The glow is zero from distance 1 outward, which keeps the square's corners empty.
        // Squared, it falls to a quarter at half the distance.
        const float t = std::clamp(1 - Len(p), 0.0f, 1.0f);
        return Color(1, 1, 1, t * t);
    });
    // The alpha rises from 0 at y -1 to 1 at y 1. It does not vary with x, so a narrow sprite is
    // enough.
    atlas.Register("VerticalFade", 16, 64,
                   [](Vec2 p, float) { return Color(1, 1, 1, std::clamp((p.y + 1) * 0.5f, 0.0f, 1.0f)); });

    // ---- icons ----
    atlas.Register("IconCoin", 128, 128, [](Vec2 p, float px) {
        // The gold face sits 0.04 higher than the dark disc under it, so the rim shows 0.16 wide
        // at the bottom and 0.08 at the top, which gives the coin some thickness.
        return Compose({{Circle(p, {0, 0}, 0.96f), kOutline},
                        {Circle(p, {0, 0}, 0.86f), kGoldDark},
                        {Circle(p, {0, 0.04f}, 0.74f), kGold},
                        {Ring(p, {0, 0.04f}, 0.56f, 0.06f), kGoldDark},
                        {Box(p, {0, 0.04f}, {0.1f, 0.34f}, 0.08f), kGoldLight}},
                       px);
    });
    atlas.Register("IconKey", 128, 128, [](Vec2 p, float px) {
        // The key is laid out upright and the point is turned instead, so each part must be
        // measured with q. Using p for one of them would leave that part unturned.
        const Vec2 q = Rotate(p, {0, 0}, -40);
        const float head = Circle(q, {0, 0.45f}, 0.4f);
        const float shaft = Box(q, {0, -0.25f}, {0.11f, 0.55f}, 0.05f);
        const float teeth =
            std::min(Box(q, {0.2f, -0.62f}, {0.16f, 0.08f}), Box(q, {0.17f, -0.38f}, {0.13f, 0.07f}));
        const float key = std::min(head, std::min(shaft, teeth));
        // Subtracting 0.08 from the joined distance grows the whole key by that much, so one
        // outline runs around head, shaft and teeth with no lines where they meet. Other icons
        // here make their outlines the same way.
        return Compose({{key - 0.08f, kOutline}, {key, kGold}, {Circle(q, {0, 0.5f}, 0.15f), kOutline}}, px);
    });
    atlas.Register("IconPause", 128, 128, [](Vec2 p, float px) {
        return Mask(
            std::min(Box(p, {-0.32f, 0}, {0.16f, 0.62f}, 0.08f), Box(p, {0.32f, 0}, {0.16f, 0.62f}, 0.08f)),
            px);
    });
    atlas.Register("IconLock", 128, 128, [](Vec2 p, float px) {
        // Only the part of the ring above y 0.1 is kept. The legs reach up to 0.25 and down to
        // -0.15, so they overlap both the cut ends and the body, whose top is at 0.12.
        const float shackle = std::max(Ring(p, {0, 0.2f}, 0.42f, 0.16f), -(p.y - 0.1f));
        const float legs =
            std::min(Box(p, {-0.42f, 0.05f}, {0.08f, 0.2f}), Box(p, {0.42f, 0.05f}, {0.08f, 0.2f}));
        const float body = Box(p, {0, -0.38f}, {0.68f, 0.5f}, 0.14f);
        const float hole = std::min(Circle(p, {0, -0.3f}, 0.13f), Box(p, {0, -0.5f}, {0.05f, 0.18f}));
        // The body is painted after the shackle and covers the lower ends of its legs; the keyhole
        // has to come after the body to be seen.
        return Compose({{std::min(std::min(shackle, legs), body) - 0.07f, kOutline},
                        {std::min(shackle, legs), Color::Hex(0xC9D1DC)},
                        {body, Color::Hex(0xF2B233)},
                        {hole, Color::Hex(0x5A3A0A)}},
                       px);
    });
    // Points left unturned: the tutorial's first prompt ("Swipe left") shows it at 0 degrees and turns it
    // 180, 270 and 90 degrees for right, up and down.
    atlas.Register("ArrowGuide", 128, 128, [](Vec2 p, float px) {
        // The shaft starts at x -0.22, a little inside the head, whose base is at -0.15. The
        // overlap makes the two join without a seam.
        const float shaft = Box(p, {0.28f, 0}, {0.5f, 0.17f}, 0.06f);
        const float head = Polygon(p, {{-0.15f, 0.6f}, {-0.95f, 0}, {-0.15f, -0.6f}});
        const float arrow = std::min(shaft, head);
        return Compose({{arrow - 0.07f, kOutline}, {arrow, kWhite}}, px);
    });
    atlas.Register("IconItemBuy", 128, 128, [](Vec2 p, float px) {
        return Compose({{Ring(p, {0, 0}, 0.78f, 0.1f), Color(1, 1, 1, 0.7f)},
                        {Circle(p, {0, 0}, 0.45f), kOutline},
                        {Circle(p, {0, 0}, 0.36f), kWhite}},
                       px);
    });
    atlas.Register("IconHeadStart", 128, 128, [](Vec2 p, float px) {
        const Vec2 q = Rotate(p, {0, 0}, -35);
        // The corner radius equals the half width, which rounds the rocket's ends into half
        // circles.
        const float body = Box(q, {0, 0.1f}, {0.26f, 0.6f}, 0.26f);
        const float fins =
            std::min(Polygon(q, {{-0.26f, -0.15f}, {-0.26f, -0.45f}, {-0.55f, -0.6f}, {-0.55f, -0.35f}}),
                     Polygon(q, {{0.26f, -0.45f}, {0.26f, -0.15f}, {0.55f, -0.35f}, {0.55f, -0.6f}}));
        const float flame = Polygon(q, {{-0.18f, -0.55f}, {0, -0.98f}, {0.18f, -0.55f}});
        // The flame is not part of the joined shape, so it gets no outline. The body comes after
        // the fins and hides their inner edges.
        return Compose({{std::min(body, fins) - 0.07f, kOutline},
                        {flame, Color::Hex(0xFF8A1F)},
                        {fins, Color::Hex(0xE53935)},
                        {body, Color::Hex(0xF4F6FA)},
                        {Circle(q, {0, 0.25f}, 0.13f), Color::Hex(0x3FA9F5)}},
                       px);
    });
    atlas.Register("IconScoreBooster", 128, 128, [](Vec2 p, float px) {
        // The star's last two numbers are the radii of its tips and its notches. The lighter star
        // inside uses nearly the same ratio, so both have the same look.
        const float star = Star(p, {0, 0}, 0.95f, 0.45f);
        return Compose({{star - 0.06f, kOutline},
                        {star, Color::Hex(0xB05CFF)},
                        {Star(p, {0, 0.05f}, 0.55f, 0.26f), Color::Hex(0xE3C4FF)}},
                       px);
    });
    atlas.Register("IconAvatarNull", 128, 128, [](Vec2 p, float px) {
        const float bg = Circle(p, {0, 0}, 0.96f);
        // Adding 0.08 to the background's distance shrinks it to a radius of 0.88. Intersecting
        // with that trims the shoulders, which would otherwise run past the disc, and leaves an
        // even rim.
        const float figure =
            std::max(std::min(Circle(p, {0, 0.22f}, 0.32f), Circle(p, {0, -0.85f}, 0.62f)), bg + 0.08f);
        return Compose({{bg, Color::Hex(0x3A4560)}, {figure, Color::Hex(0xAEB8CC)}}, px);
    });
    // Makes the drawing function for a board in two colours. Both are captured by value, because
    // the returned function is used after this lambda has finished.
    auto board = [](Color top, Color edge) {
        return [top, edge](Vec2 p, float px) {
            const Vec2 q = Rotate(p, {0, 0}, 20);
            const float deck = Box(q, {0, 0}, {0.92f, 0.24f}, 0.24f);
            // The lighter top strip is narrower than the deck and raised by 0.05, so the edge
            // colour stays visible mainly below it.
            return Compose({{deck - 0.07f, kOutline},
                            {deck, edge},
                            {Box(q, {0, 0.05f}, {0.8f, 0.12f}, 0.12f), top},
                            {Circle(q, {-0.5f, -0.3f}, 0.13f), Color::Hex(0x7CF6FF)},
                            {Circle(q, {0.5f, -0.3f}, 0.13f), Color::Hex(0x7CF6FF)}},
                           px);
        };
    };
    atlas.Register("IconHoverboard", 128, 128, board(Color::Hex(0xFF5FA2), Color::Hex(0xC2185B)));
    atlas.Register("IconHoverbike", 128, 128, [](Vec2 p, float px) {
        const float deck = Box(p, {0, -0.35f}, {0.9f, 0.18f}, 0.18f);
        const float post = Segment(p, {0.45f, -0.3f}, {0.25f, 0.55f}, 0.08f);
        const float bar = Segment(p, {0.05f, 0.6f}, {0.5f, 0.6f}, 0.08f);
        // Deck, post and bar are joined for a common outline, then coloured apart. The deck comes
        // after the post and covers its foot.
        const float all = std::min(deck, std::min(post, bar));
        return Compose({{all - 0.07f, kOutline},
                        {std::min(post, bar), Color::Hex(0xB0BEC5)},
                        {deck, Color::Hex(0x26C6DA)},
                        {Box(p, {0, -0.62f}, {0.6f, 0.06f}, 0.06f), Color::Hex(0x7CF6FF)}},
                       px);
    });
    atlas.Register("IconSneaker", 128, 128, [](Vec2 p, float px) {
        // Two overlapping boxes form the shoe: a tall one at the heel and a low, longer one toward
        // the toe.
        const float upper = std::min(Box(p, {-0.2f, 0.05f}, {0.45f, 0.4f}, 0.2f),
                                     Box(p, {0.25f, -0.15f}, {0.6f, 0.22f}, 0.2f));
        const float sole = Box(p, {0.05f, -0.45f}, {0.88f, 0.12f}, 0.1f);
        return Compose({{std::min(upper, sole) - 0.07f, kOutline},
                        {upper, Color::Hex(0x43D17A)},
                        {sole, kWhite},
                        {Segment(p, {-0.3f, 0.1f}, {0.1f, -0.05f}, 0.05f), kWhite}},
                       px);
    });
    atlas.Register("IconMagnet", 128, 128, [](Vec2 p, float px) {
        // Only the lower half of the ring is kept. Its band runs from 0.38 to 0.72, just like the
        // legs, so they continue it smoothly from y 0 upward.
        const float arc = std::max(Ring(p, {0, 0.0f}, 0.55f, 0.34f), p.y);
        const float legs =
            std::min(Box(p, {-0.55f, 0.4f}, {0.17f, 0.4f}), Box(p, {0.55f, 0.4f}, {0.17f, 0.4f}));
        // The tips end at y 0.8 together with the legs and have the same width, so they recolour
        // the ends without changing the outline.
        const float tips =
            std::min(Box(p, {-0.55f, 0.66f}, {0.17f, 0.14f}), Box(p, {0.55f, 0.66f}, {0.17f, 0.14f}));
        const float all = std::min(arc, legs);
        return Compose({{all - 0.07f, kOutline}, {all, Color::Hex(0xE53935)}, {tips, Color::Hex(0xE0E6EE)}},
                       px);
    });
    atlas.Register("IconJetpack", 128, 128, [](Vec2 p, float px) {
        const float tanks = std::min(Box(p, {-0.3f, 0.1f}, {0.24f, 0.55f}, 0.22f),
                                     Box(p, {0.3f, 0.1f}, {0.24f, 0.55f}, 0.22f));
        // The flames start at y -0.45, exactly where the tanks end. If the tanks are moved, the
        // flames have to move with them.
        const float flames = std::min(Polygon(p, {{-0.45f, -0.45f}, {-0.3f, -0.95f}, {-0.15f, -0.45f}}),
                                      Polygon(p, {{0.15f, -0.45f}, {0.3f, -0.95f}, {0.45f, -0.45f}}));
        return Compose({{tanks - 0.07f, kOutline},
                        {flames, Color::Hex(0xFF8A1F)},
                        {tanks, Color::Hex(0x90A4AE)},
                        {Box(p, {0, 0.15f}, {0.5f, 0.08f}), Color::Hex(0xFFC93C)}},
                       px);
    });
    atlas.Register("IconMultiplier", 128, 128, [](Vec2 p, float px) {
        // The fourth number sets eight points, and the large inner radius keeps the notches
        // shallow, which leaves room for the cross.
        const float star = Star(p, {0, 0}, 0.96f, 0.62f, 8);
        const float cross = std::min(Segment(p, {-0.3f, -0.3f}, {0.3f, 0.3f}, 0.1f),
                                     Segment(p, {-0.3f, 0.3f}, {0.3f, -0.3f}, 0.1f));
        return Compose({{star - 0.05f, kOutline}, {star, Color::Hex(0x7ED321)}, {cross, kWhite}}, px);
    });
    atlas.Register("IconSetting", 128, 128, [](Vec2 p, float px) {
        // The loop takes the minimum over all teeth, so it starts from a distance larger than any
        // that can occur.
        float teeth = 1e9f;
        // Turning the point by 45 degrees each time repeats one tooth eight times around the
        // circle. A tooth starts at 0.52 from the centre, inside the disc of 0.62, so it is firmly
        // attached.
        for (int i = 0; i < 8; ++i)
            teeth = std::min(teeth, Box(Rotate(p, {0, 0}, 45.0f * i), {0, 0.72f}, {0.15f, 0.2f}, 0.04f));
        // The hole is cut after the teeth are joined to the disc. It is truly empty, so the
        // background shows through.
        const float gear = std::max(std::min(Circle(p, {0, 0}, 0.62f), teeth), -Circle(p, {0, 0}, 0.26f));
        return Mask(gear, px);
    });
    atlas.Register("IconClose", 128, 128, [](Vec2 p, float px) {
        return Mask(std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                             Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)),
                    px);
    });
    atlas.Register("IconPlay", 128, 128, [](Vec2 p, float px) {
        return Mask(Polygon(p, {{-0.4f, -0.65f}, {0.7f, 0}, {-0.4f, 0.65f}}) - 0.05f, px);
    });
    atlas.Register("IconHome", 128, 128, [](Vec2 p, float px) {
        const float roof = Polygon(p, {{-0.85f, 0.05f}, {0.85f, 0.05f}, {0, 0.8f}});
        // The door reaches down to -0.81, just past the wall's lower edge at -0.8, so it is open
        // at the bottom. The wall's top at 0.1 overlaps the roof's base at 0.05.
        const float house =
            std::max(Box(p, {0, -0.35f}, {0.55f, 0.45f}), -Box(p, {0, -0.55f}, {0.16f, 0.26f}));
        return Mask(std::min(roof, house), px);
    });
    atlas.Register("IconStar", 128, 128, [](Vec2 p, float px) {
        const float star = Star(p, {0, -0.05f}, 0.95f, 0.42f);
        return Compose({{star - 0.06f, kOutline}, {star, kGold}}, px);
    });
    atlas.Register("IconTrophy", 128, 128, [](Vec2 p, float px) {
        // Cutting the circle at y 0.6 gives the cup a flat rim. Its lowest point is at -0.2 and
        // the stem starts at -0.1, so they overlap.
        const float cup = std::max(Circle(p, {0, 0.35f}, 0.55f), p.y - 0.6f);
        const float handles = std::max(Ring(p, {0, 0.35f}, 0.62f, 0.1f), p.y - 0.5f);
        const float stem =
            std::min(Box(p, {0, -0.35f}, {0.1f, 0.25f}), Box(p, {0, -0.72f}, {0.42f, 0.12f}, 0.04f));
        return Mask(std::min(std::min(cup, handles), stem), px);
    });
    atlas.Register("IconShop", 128, 128, [](Vec2 p, float px) {
        const float bag = Box(p, {0, -0.2f}, {0.62f, 0.55f}, 0.1f);
        // Only the part of the ring above 0.35 is kept, which is the bag's top edge, so the handle
        // appears to grow out of it.
        const float handle = std::max(Ring(p, {0, 0.38f}, 0.3f, 0.1f), -(p.y - 0.35f));
        return Mask(std::min(std::max(bag, -Circle(p, {0, 0.1f}, 0.08f)), handle), px);
    });
    atlas.Register("IconHero", 128, 128, [](Vec2 p, float px) {
        return Mask(
            std::min(Circle(p, {0, 0.45f}, 0.3f), std::max(Circle(p, {0, -0.75f}, 0.7f), p.y + 0.05f - 0.1f)),
            px);
    });
    atlas.Register("IconOnline", 128, 128, [](Vec2 p, float px) {
        const float a = std::min(Circle(p, {-0.38f, 0.35f}, 0.22f),
                                 std::max(Circle(p, {-0.38f, -0.55f}, 0.48f), p.y + 0.0f - 0.02f));
        const float b = std::min(Circle(p, {0.38f, 0.35f}, 0.22f),
                                 std::max(Circle(p, {0.38f, -0.55f}, 0.48f), p.y + 0.0f - 0.02f));
        return Mask(std::min(a, b), px);
    });
    atlas.Register("IconMissions", 128, 128, [](Vec2 p, float px) {
        float d = Box(p, {0, 0}, {0.7f, 0.85f}, 0.12f);
        // The inside is cut out before the lines and dots are added; done afterwards, the cut
        // would remove them again. The rows lie at y 0.4, 0 and -0.4.
        d = std::max(d, -Box(p, {0, 0}, {0.55f, 0.7f}, 0.05f));
        for (int i = 0; i < 3; ++i)
            d = std::min(d, Box(p, {0.12f, 0.4f - 0.4f * i}, {0.28f, 0.06f}));
        for (int i = 0; i < 3; ++i)
            d = std::min(d, Circle(p, {-0.32f, 0.4f - 0.4f * i}, 0.08f));
        return Mask(d, px);
    });
    atlas.Register("IconChallenge", 128, 128, [](Vec2 p, float px) {
        const float pole = Box(p, {-0.55f, 0}, {0.07f, 0.9f});
        const float flag = Polygon(p, {{-0.5f, 0.1f}, {0.75f, 0.45f}, {-0.5f, 0.85f}});
        return Mask(std::min(pole, flag), px);
    });
    atlas.Register("IconVideo", 128, 128, [](Vec2 p, float px) {
        return Mask(std::min(Box(p, {-0.2f, 0}, {0.55f, 0.42f}, 0.12f),
                             Polygon(p, {{0.3f, 0}, {0.9f, -0.4f}, {0.9f, 0.4f}})),
                    px);
    });
    atlas.Register("IconMysteryBox", 128, 128, [](Vec2 p, float px) {
        // The lid starts at 0.32 and the box ends at 0.45, so they overlap and share one outline.
        // The ribbon is painted last, across both.
        const float box = Box(p, {0, -0.15f}, {0.7f, 0.6f}, 0.08f);
        const float lid = Box(p, {0, 0.5f}, {0.8f, 0.18f}, 0.06f);
        const float ribbon = std::min(Box(p, {0, 0}, {0.12f, 0.8f}), Box(p, {0, 0.5f}, {0.8f, 0.06f}));
        return Compose({{std::min(box, lid) - 0.07f, kOutline},
                        {std::min(box, lid), Color::Hex(0x8E44FF)},
                        {ribbon, kGold}},
                       px);
    });
    // The cracked screen after a crash: lines from a point of impact and two broken rings around it.
    atlas.Register("CrackGlass", 256, 256, [](Vec2 p, float px) {
        const Vec2 c{0.15f, 0.2f};
        float d = 1e9f;
        // Angles in degrees and lengths are paired by index, eight of each. A crack added to one
        // list needs its entry in the other and a higher loop count.
        const float angles[] = {10, 55, 95, 140, 190, 230, 280, 325};
        const float lengths[] = {1.3f, 0.9f, 1.2f, 1.0f, 1.4f, 0.8f, 1.2f, 1.0f};
        for (int i = 0; i < 8; ++i) {
            const float a = angles[i] * 3.14159265f / 180.0f;
            // The middle point lies at 45% of the length but 0.12 radians, about 7 degrees, to the
            // side, so each crack has a kink instead of running straight.
            const Vec2 mid{c.x + std::cos(a + 0.12f) * lengths[i] * 0.45f,
                           c.y + std::sin(a + 0.12f) * lengths[i] * 0.45f};
            const Vec2 end{c.x + std::cos(a) * lengths[i], c.y + std::sin(a) * lengths[i]};
            // The inner part is thicker than the outer one, so a crack thins toward its end.
            d = std::min(d, std::min(Segment(p, c, mid, 0.008f), Segment(p, mid, end, 0.005f)));
        }
        const float rings = std::min(Ring(p, c, 0.22f, 0.01f), Ring(p, c, 0.5f, 0.008f));
        // The sine makes seven waves around the impact point. The rings stay where it is above
        // -0.2, a little over half of each wave, which leaves seven gaps. Both rings use the same
        // angles, so their gaps line up.
        const float broken = std::max(rings, -(std::sin(std::atan2(p.y - c.y, p.x - c.x) * 7) + 0.2f));
        d = std::min(d, broken);
        // Coverage goes from full at half a pixel inside a line to none at half a pixel outside.
        // The factor of 0.9 keeps the cracks slightly see-through.
        return Color(1, 1, 1, std::clamp(0.5f - d / px, 0.0f, 1.0f) * 0.9f);
    });

    // The names the scenes use for their pictures.
    atlas.Alias("DialogBackground", "RoundedRect");
    atlas.Alias("ButtonItemBuy", "RoundedRect");
    atlas.Alias("ProgressBar", "Pill");
    // Several names share one picture, so a change to the ring shows under this name and
    // IconCooldown as well. To give one of them a look of its own, register a sprite under that
    // name in place of its alias.
    atlas.Alias("RunTime", "Ring");
    atlas.Alias("IconCooldown", "Ring");
    atlas.Alias("BannerGlow", "RadialGlow");
    atlas.Alias("PanelBonus", "RoundedRect");
    atlas.Alias("ButtonPause", "IconPause");
    atlas.Alias("ButtonSetting", "IconSetting");
    atlas.Alias("ButtonClose", "IconClose");
    // This name shows the hoverboard picture, so the two cannot be told apart by their icons.
    atlas.Alias("IconSkis", "IconHoverboard");
    atlas.Alias("IconXPoint", "IconMultiplier");
}

}  // namespace qr::art
