/*
 * Gives the mission items and challenge letters their looks along two separate paths. Solid models
 * are built by drawing coloured primitives with an ArtPen inside a builder handed to CachedMesh,
 * while flat icons are signed distance functions that the sprite atlas evaluates per point. Both
 * paths index the same colour table by item kind and then switch on that kind for the shape, so a
 * new kind needs a table row, a solid and an outline. Letters exist only as solids: a small text
 * table of strokes is parsed and drawn as boxes on a tile. In the solids, smaller z is nearer the
 * hero.
 */
#include "scenes/art/mission_art.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_shapes.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"

namespace qr::art {

namespace {

using namespace ui::shapes;

const Quat kFaceOn = Quat::AngleAxis(90, Vec3::Right());  // a cylinder's axis along z: its face to the hero
constexpr Color kOutline = Color::Hex(0x1D2433, 0.9f);

// The item kinds: a colour and a shape each, the same on the track and in the icons.
struct ItemLook {
    // `main` fills the body of an item; `dark` is the ring around the token, the rim of the icon
    // and small accents such as the clover's stem.
    Color main, dark;
};
// Indexed by item kind, so the row order has to match the cases in ItemToken and ItemShape. More
// rows than kMissionItemKinds would not compile; fewer would compile and leave the last entries
// without a set colour.
constexpr ItemLook kItems[kMissionItemKinds] = {
    {Color::Hex(0xFFC928), Color::Hex(0xD98E12)},  // 0 star
    {Color::Hex(0xFF4F6D), Color::Hex(0xB7223E)},  // 1 heart
    {Color::Hex(0x4DD8F0), Color::Hex(0x1B8DB0)},  // 2 gem
    {Color::Hex(0xFFE14D), Color::Hex(0xE08E0B)},  // 3 bolt
    {Color::Hex(0xC58BFF), Color::Hex(0x7B3FC4)},  // 4 crown
    {Color::Hex(0x5BD66B), Color::Hex(0x2E8B3E)},  // 5 clover
    {Color::Hex(0xB9D4FF), Color::Hex(0x5A7FC0)},  // 6 moon
    {Color::Hex(0xFF9F43), Color::Hex(0xC4621B)},  // 7 drop
};

// ---- the tokens on the track ----

void Stroke(ArtPen& pen, Color c, Vec2 a, Vec2 b, float width, float z, float depth) {
    // The bar is a box lying along x, turned about z to the direction from a to b and centred on
    // their midpoint. If both points coincide, the angle is 0 and a square of side `width`
    // remains.
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const float angle = std::atan2(d.y, d.x) * kRad2Deg;
    // Adding `width` to the length extends the bar half a width past each end, so strokes that
    // share a corner overlap instead of leaving a notch. From (-0.12, 0) to (0.14, 0) at width
    // 0.16 the box is 0.26 + 0.16 = 0.42 long.
    pen.Box(c, {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), z}, {len + width, width, depth},
            Quat::AngleAxis(angle, Vec3::Forward()));
}

void ItemToken(ArtPen& pen, int kind) {
    // No range check here: MissionTokenMesh clamps the kind before it gets this far.
    const ItemLook look = kItems[kind];
    // A disc behind every item, so the eight read as one family of tokens.
    pen.Cylinder(Color::Hex(0x1E2A4A), {0, 0, 0.06f}, 0.72f, 0.1f, 18, kFaceOn);
    pen.Ring(look.dark, {0, 0, 0}, 0.68f, 0.1f, 0.16f, 18);
    // In front of the ring at z = 0 and the backing disc at 0.06, so the item's shape stands out
    // towards the hero.
    const float z = -0.08f;
    switch (kind) {
        case 0:
            pen.Star(look.main, {0, 0, z}, 0.55f, 0.24f, 0.18f);
            break;
        case 1:
            pen.Sphere(look.main, {-0.2f, 0.12f, z}, 0.25f);
            pen.Sphere(look.main, {0.2f, 0.12f, z}, 0.25f);
            pen.Cone(look.main, {0, -0.1f, z}, 0.38f, 0.45f, 12, Quat::AngleAxis(180, Vec3::Forward()));
            break;
        case 2:
            pen.Cone(look.main, {0, 0.05f, z}, 0.42f, 0.25f, 8);
            pen.Cone(look.dark, {0, 0.05f, z}, 0.42f, 0.5f, 8, Quat::AngleAxis(180, Vec3::Forward()));
            break;
        case 3:
            // The three bars form one zigzag, each starting where the previous one ended; a corner
            // that moves has to move in both of its strokes.
            Stroke(pen, look.main, {0.18f, 0.5f}, {-0.12f, 0.0f}, 0.16f, z, 0.16f);
            Stroke(pen, look.main, {-0.12f, 0.0f}, {0.14f, 0.0f}, 0.16f, z, 0.16f);
            Stroke(pen, look.main, {0.14f, 0.0f}, {-0.16f, -0.5f}, 0.16f, z, 0.16f);
            break;
        case 4:
            pen.Box(look.main, {0, -0.2f, z}, {0.8f, 0.22f, 0.16f});
            for (float x : {-0.3f, 0.0f, 0.3f})
                pen.Cone(look.main, {x, -0.09f, z}, 0.13f, 0.4f, 8);
            pen.Sphere(look.dark, {0, -0.2f, z - 0.08f}, 0.06f);
            break;
        case 5:
            for (const Vec2 leaf : {Vec2{0, 0.22f}, Vec2{-0.22f, 0.0f}, Vec2{0.22f, 0.0f}})
                pen.Sphere(look.main, {leaf.x, leaf.y, z}, 0.22f);
            Stroke(pen, look.dark, {0, -0.05f}, {0.1f, -0.48f}, 0.08f, z, 0.1f);
            break;
        case 6:
            // The arc runs from 60 to 300 degrees, which leaves a third of the circle open and
            // makes the ring read as a crescent.
            pen.Ring(look.main, {0, 0, z}, 0.36f, 0.2f, 0.18f, 16, 60, 300);
            break;
        case 7:
        default:
            pen.Sphere(look.main, {0, -0.12f, z}, 0.3f);
            pen.Cone(look.main, {0, 0.1f, z}, 0.27f, 0.45f, 12);
            break;
    }
}

// Letter strokes on a grid of -1..1 each way, as "x1 y1 x2 y2" groups.
std::string_view LetterStrokes(char letter) {
    // The views point at string literals, so they stay valid after the return. Four numbers make a
    // stroke; the double spaces between strokes are only for the reader, since NextNumber skips
    // runs of spaces.
    switch (letter) {
        case 'A':
            return "-1 -1 0 1  0 1 1 -1  -.5 -.2 .5 -.2";
        case 'B':
            return "-1 -1 -1 1  -1 1 .6 1  .6 1 .6 0  -1 0 1 0  1 0 1 -1  1 -1 -1 -1";
        case 'C':
            return "1 1 -1 1  -1 1 -1 -1  -1 -1 1 -1";
        case 'D':
            return "-1 -1 -1 1  -1 1 .4 1  .4 1 1 .4  1 .4 1 -.4  1 -.4 .4 -1  .4 -1 -1 -1";
        case 'E':
            return "-1 -1 -1 1  -1 1 1 1  -1 0 .6 0  -1 -1 1 -1";
        case 'F':
            return "-1 -1 -1 1  -1 1 1 1  -1 0 .6 0";
        case 'G':
            return "1 1 -1 1  -1 1 -1 -1  -1 -1 1 -1  1 -1 1 0  1 0 0 0";
        case 'H':
            return "-1 -1 -1 1  1 -1 1 1  -1 0 1 0";
        case 'I':
            return "0 -1 0 1  -.6 1 .6 1  -.6 -1 .6 -1";
        case 'J':
            return "1 1 1 -1  1 -1 -1 -1  -1 -1 -1 -.3";
        case 'K':
            return "-1 -1 -1 1  -1 0 1 1  -1 0 1 -1";
        case 'L':
            return "-1 1 -1 -1  -1 -1 1 -1";
        case 'M':
            return "-1 -1 -1 1  -1 1 0 0  0 0 1 1  1 1 1 -1";
        case 'N':
            return "-1 -1 -1 1  -1 1 1 -1  1 -1 1 1";
        case 'O':
            return "-1 -1 -1 1  -1 1 1 1  1 1 1 -1  1 -1 -1 -1";
        case 'P':
            return "-1 -1 -1 1  -1 1 1 1  1 1 1 0  1 0 -1 0";
        case 'Q':
            return "-1 -1 -1 1  -1 1 1 1  1 1 1 -1  1 -1 -1 -1  .2 -.3 1 -1";
        case 'R':
            return "-1 -1 -1 1  -1 1 1 1  1 1 1 0  1 0 -1 0  0 0 1 -1";
        case 'S':
            return "1 1 -1 1  -1 1 -1 0  -1 0 1 0  1 0 1 -1  1 -1 -1 -1";
        case 'T':
            return "-1 1 1 1  0 1 0 -1";
        case 'U':
            return "-1 1 -1 -1  -1 -1 1 -1  1 -1 1 1";
        case 'V':
            return "-1 1 0 -1  0 -1 1 1";
        case 'W':
            return "-1 1 -.5 -1  -.5 -1 0 .2  0 .2 .5 -1  .5 -1 1 1";
        case 'X':
            return "-1 1 1 -1  -1 -1 1 1";
        case 'Y':
            return "-1 1 0 0  1 1 0 0  0 0 0 -1";
        case 'Z':
            return "-1 1 1 1  1 1 -1 -1  -1 -1 1 -1";
        // Lower-case letters, digits and signs end up here, and their tile is drawn without ink.
        default:
            return "";
    }
}

// Reads the next number of a stroke list; false at its end.
bool NextNumber(std::string_view& text, float& value) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty()) return false;
    std::size_t used = 0;
    // Finds the token's end first, so that from_chars sees one number. With "-.5 -.2" left, `used`
    // becomes 3, value becomes -0.5 and " -.2" remains for the next call.
    while (used < text.size() && text[used] != ' ')
        ++used;
    const auto [end, error] = std::from_chars(text.data(), text.data() + used, value);
    // The token is dropped even when it failed to parse; the false result then makes LetterTile
    // stop drawing.
    text.remove_prefix(used);
    return error == std::errc{} && end != nullptr;
}

void LetterTile(ArtPen& pen, char letter) {
    pen.Bevel(Color::Hex(0xFF7043), Vec3::Zero(), {1.1f, 1.1f, 0.25f}, 0.08f);
    // The front of this pale plate lies at -0.08 - 0.075 = -0.155. The ink is centred at -0.17
    // with depth 0.14, so it reaches -0.24 and stands clear of the plate while its back stays sunk
    // in it.
    pen.Bevel(Color::Hex(0xF7F5F0), {0, 0, -0.08f}, {0.86f, 0.86f, 0.15f}, 0.05f);
    const Color ink = Color::Hex(0xBF360C);
    // Scale from the stroke grid to the tile. A vertical stroke ends at 0.3 plus half the 0.1 ink
    // width, 0.35, inside the plate's half size of 0.43.
    constexpr float kHalfWidth = 0.24f, kHalfHeight = 0.3f;
    std::string_view strokes = LetterStrokes(letter);
    float v[4] = {};
    for (;;) {
        int read = 0;
        // The count is tested before the read, which keeps v[read] within the four slots.
        while (read < 4 && NextNumber(strokes, v[read]))
            ++read;
        // Fewer than four numbers means the list is used up; an incomplete last stroke is dropped.
        // 'T' holds eight numbers, so two strokes are drawn and the third pass stops here.
        if (read < 4) break;
        Stroke(pen, ink, {v[0] * kHalfWidth, v[1] * kHalfHeight}, {v[2] * kHalfWidth, v[3] * kHalfHeight},
               0.1f, -0.17f, 0.14f);
    }
}

// ---- the icons ----

float ItemShape(int kind, Vec2 p) {
    // Returns a signed distance, negative inside the shape. std::min joins shapes, std::max keeps
    // their overlap, and a minus sign turns a shape inside out so that it can be cut away.
    switch (kind) {
        case 0:
            return Star(p, {0, 0.05f}, 0.92f, 0.42f);
        case 1:
            return std::min({Circle(p, {-0.36f, 0.28f}, 0.42f), Circle(p, {0.36f, 0.28f}, 0.42f),
                             Polygon(p, {{-0.76f, 0.12f}, {0, -0.86f}, {0.76f, 0.12f}, {0, 0.4f}})});
        case 2:
            return Polygon(p, {{0, -0.9f}, {0.8f, 0.2f}, {0.45f, 0.65f}, {-0.45f, 0.65f}, {-0.8f, 0.2f}});
        case 3:
            // The two halves overlap between y = -0.05 and 0.05, which keeps the bolt in one piece
            // at its waist.
            return std::min(Polygon(p, {{0.35f, 0.95f}, {-0.45f, -0.05f}, {0.05f, -0.05f}, {0.5f, 0.95f}}),
                            Polygon(p, {{-0.05f, 0.05f}, {0.45f, 0.05f}, {-0.3f, -0.95f}, {-0.45f, -0.95f}}));
        case 4:
            // The band's top edge is at -0.45 + 0.2 = -0.25 and the spikes start at -0.3, so they
            // sink into it and leave no seam.
            return std::min({Box(p, {0, -0.45f}, {0.78f, 0.2f}, 0.05f),
                             Polygon(p, {{-0.78f, -0.3f}, {-0.05f, -0.3f}, {-0.75f, 0.7f}}),
                             Polygon(p, {{-0.4f, -0.3f}, {0.4f, -0.3f}, {0, 0.85f}}),
                             Polygon(p, {{0.05f, -0.3f}, {0.78f, -0.3f}, {0.75f, 0.7f}})});
        case 5:
            return std::min({Circle(p, {0, 0.38f}, 0.36f), Circle(p, {-0.38f, 0.0f}, 0.36f),
                             Circle(p, {0.38f, 0.0f}, 0.36f), Segment(p, {0, -0.1f}, {0.2f, -0.9f}, 0.09f)});
        case 6:
            // A disc minus a second disc shifted up and right. At (-0.6, 0) the terms are -0.25
            // and about -0.30, so the maximum is negative and the point is inside; at (0.38, 0.22)
            // the second term is 0.7, so it is cut away.
            return std::max(Circle(p, {0, 0}, 0.85f), -Circle(p, {0.38f, 0.22f}, 0.7f));
        case 7:
        default:
            // The triangle's base corners at (±0.53, -0.1) lie just inside the circle, which is
            // about 0.54 wide to each side at that height, so the outline has no step.
            return std::min(Circle(p, {0, -0.3f}, 0.58f),
                            Polygon(p, {{-0.53f, -0.1f}, {0.53f, -0.1f}, {0, 0.92f}}));
    }
}

}  // namespace

std::string MissionTokenName(int kind) {
    return "MissionToken" + std::to_string(kind);
}
std::string MissionIconName(int kind) {
    return "IconMission" + std::to_string(kind);
}
std::string LetterTokenName(char letter) {
    return std::string("LetterToken") + letter;
}

MeshHandle MissionTokenMesh(int kind) {
    // Clamping before the key is built makes an out-of-range kind share the key and model of the
    // nearest valid one: -3 uses "mission/0".
    kind = std::clamp(kind, 0, kMissionItemKinds - 1);
    return CachedMesh("mission/" + std::to_string(kind), [kind](MeshBuilder& b) {
        ArtPen pen(b);
        ItemToken(pen, kind);
    });
}

MeshHandle LetterTokenMesh(char letter) {
    // The letter is used as given, so 'a' gets a key of its own and a blank tile, not the model of
    // 'A'.
    return CachedMesh(std::string("letter/") + letter, [letter](MeshBuilder& b) {
        ArtPen pen(b);
        LetterTile(pen, letter);
    });
}

void RegisterMissionSprites(ui::SpriteAtlas& atlas) {
    for (int kind = 0; kind < kMissionItemKinds; ++kind) {
        const ItemLook look = kItems[kind];
        // Captured by value because `look` and `kind` end with the loop pass, while the atlas may
        // call the function later.
        atlas.Register(MissionIconName(kind), 128, 128, [kind, look](Vec2 p, float px) {
            const float d = ItemShape(kind, p);
            // Layers go from back to front: the shape grown by 0.08 as outline, the shape itself
            // in the dark colour, and the shape shrunk by 0.09 in the main colour. At d = -0.05
            // the main layer is at +0.04, outside, so the dark rim shows.
            return Compose({{d - 0.08f, kOutline}, {d, look.dark}, {d + 0.09f, look.main}}, px);
        });
    }
}

}  // namespace qr::art
