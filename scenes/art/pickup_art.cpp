/*
 * Models the things the hero can pick up. PickupMesh is the way in: it sends coins to their own
 * mesh, answers null for the tunnel markers, and otherwise picks one drawing function by item type
 * inside a builder given to CachedMesh. The drawing functions share nothing but the colours and a
 * few helpers, so one can be changed without touching the others. They draw around the origin,
 * with the side the hero sees towards -z, and details are set slightly proud of the surface below
 * so that they stay visible.
 */
#include "scenes/art/pickup_art.h"

#include <cmath>
#include <string>

#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"

namespace qr::art {

namespace {

const Quat kFaceOn = Quat::AngleAxis(90, Vec3::Right());  // a cylinder's axis along z: its face to the hero
const Color kGold = Color::Hex(0xFFC928);
const Color kGoldDark = Color::Hex(0xD98E12);
const Color kSilver = Color::Hex(0xDDE3EA);
const Color kWhite = Color::Hex(0xF7F5F0);
const Color kDark = Color::Hex(0x2A2B33);

// Seven-segment style glyph strokes on a badge, for the "x2" multiplier.
void Stroke(ArtPen& pen, Color c, Vec2 a, Vec2 b, float width, float z) {
    // Places a box on the midpoint and turns it about z to the stroke's direction. The length
    // includes one extra `width`, half at each end, so strokes meeting at a corner overlap: the
    // top bar of the "2" runs from x = 0.05 to 0.38 and covers 0 to 0.43.
    Vec2 d{b.x - a.x, b.y - a.y};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    float angle = std::atan2(d.y, d.x) * kRad2Deg;
    pen.Box(c, {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), z}, {len + width, width, 0.14f},
            Quat::AngleAxis(angle, Vec3::Forward()));
}

void Key(ArtPen& pen) {
    const Color blue = Color::Hex(0x29B6F6), deep = Color::Hex(0x1565C0);
    pen.Ring(blue, {0, 0.42f, 0}, 0.36f, 0.16f, 0.16f, 14);
    pen.Cylinder(deep, {0, 0.42f, 0}, 0.12f, 0.18f, 8, kFaceOn);
    pen.Box(blue, {0, -0.25f, 0}, {0.16f, 1.0f, 0.16f});
    // Two teeth on one side of the shaft, the lower reaching x = 0.33 and the upper 0.26, so the
    // key is recognisable by its outline.
    pen.Box(blue, {0.18f, -0.55f, 0}, {0.3f, 0.14f, 0.16f});
    pen.Box(blue, {0.15f, -0.3f, 0}, {0.22f, 0.12f, 0.16f});
    pen.Box(Color::Hex(0xB3E5FC), {0, 0.9f, 0}, {0.12f, 0.12f, 0.12f});
}

void Sneaker(ArtPen& pen) {
    const Color upper = Color::Hex(0x3DDC84), accent = Color::Hex(0x1E8E4E);
    pen.Bevel(kWhite, {0.05f, -0.35f, 0}, {1.35f, 0.22f, 0.6f}, 0.08f);
    pen.Bevel(upper, {-0.2f, 0.05f, 0}, {0.85f, 0.6f, 0.56f}, 0.14f);
    pen.Bevel(upper, {0.4f, -0.12f, 0}, {0.6f, 0.3f, 0.54f}, 0.12f);
    pen.Bevel(accent, {-0.45f, 0.45f, 0}, {0.42f, 0.3f, 0.5f}, 0.1f);
    // The laces step down the instep: (0.05, 0.12), (0.19, 0.05), (0.33, -0.02). At z = -0.29 they
    // lie just outside the upper's side at -0.28.
    for (int i = 0; i < 3; ++i)
        pen.Box(kWhite,
                {0.05f + 0.14f * static_cast<float>(i), 0.12f - 0.07f * static_cast<float>(i), -0.29f},
                {0.08f, 0.05f, 0.04f});
    pen.Box(accent, {-0.1f, -0.1f, -0.29f}, {0.55f, 0.1f, 0.03f}, Quat::AngleAxis(20, Vec3::Forward()));
    // Little wings say "jump higher".
    for (float z : {-0.33f, 0.33f})
        pen.Box(kWhite, {-0.6f, 0.3f, z}, {0.45f, 0.12f, 0.05f}, Quat::AngleAxis(-25, Vec3::Forward()));
}

void Magnet(ArtPen& pen) {
    const Color red = Color::Hex(0xE53935);
    // The lower half of a ring. Its tube is centred on radius 0.45 and is 0.3 wide, the same as
    // the legs below, and the legs start at the ring's centre height of 0.05, so arc and legs join
    // flush.
    pen.Ring(red, {0, 0.05f, 0}, 0.45f, 0.3f, 0.32f, 10, 180.0f, 360.0f);
    for (float x : {-0.45f, 0.45f}) {
        pen.Box(red, {x, 0.3f, 0}, {0.3f, 0.5f, 0.32f});
        // The silver tips continue the red legs from y = 0.55 and are a little deeper, which gives
        // them a visible edge.
        pen.Box(kSilver, {x, 0.7f, 0}, {0.3f, 0.3f, 0.33f});
    }
}

void Jetpack(ArtPen& pen) {
    const Color tank = Color::Hex(0xEF5350), strap = Color::Hex(0x455A64);
    pen.Bevel(strap, {0, 0.05f, 0.15f}, {0.5f, 0.9f, 0.3f}, 0.08f);
    for (float x : {-0.32f, 0.32f}) {
        // The tank's top is at 0.1 + 0.45 = 0.55, where the nose cone's base begins. A new tank
        // height means moving the nose, the nozzle and the flame as well.
        pen.Cylinder(tank, {x, 0.1f, 0}, 0.22f, 0.9f, 10);
        pen.Cone(tank, {x, 0.7f, 0}, 0.22f, 0.3f, 10);
        pen.Cone(kSilver, {x, -0.47f, 0}, 0.16f, 0.22f, 8, Quat::AngleAxis(180, Vec3::Forward()));
        // Turned upside down so the flame tapers downwards; its wide end starts at -0.57, just
        // inside the nozzle's lower end at -0.58.
        pen.Cone(Color::Hex(0xFFB300), {x, -0.75f, 0}, 0.14f, 0.36f, 8,
                 Quat::AngleAxis(180, Vec3::Forward()));
    }
}

void Trampoline(ArtPen& pen) {
    // Three discs, each smaller and with a higher top than the one before (-0.03, 0.01, 0.035), so
    // from above they read as rings around a white centre.
    pen.Cylinder(Color::Hex(0xE53935), {0, -0.1f, 0}, 0.75f, 0.14f, 16);
    pen.Cylinder(Color::Hex(0x1E88E5), {0, -0.02f, 0}, 0.62f, 0.06f, 16);
    pen.Cylinder(kWhite, {0, 0.02f, 0}, 0.2f, 0.03f, 12);
    for (int i = 0; i < 4; ++i) {
        // The legs stand at 45, 135, 225 and 315 degrees, 0.6 from the centre and so under the rim
        // of 0.75. Their tops at -0.15 reach slightly into the red disc.
        float a = (45.0f + 90.0f * static_cast<float>(i)) * kDeg2Rad;
        pen.Box(kDark, {std::cos(a) * 0.6f, -0.45f, std::sin(a) * 0.6f}, {0.1f, 0.6f, 0.1f});
    }
}

void Multiplier(ArtPen& pen) {
    const Color badge = Color::Hex(0x8E44AD);
    pen.Cylinder(Color::Hex(0xFFC928), Vec3::Zero(), 0.72f, 0.18f, 16, kFaceOn);
    // Its front is at -0.12 against -0.09 for the gold disc behind, so the purple covers the
    // middle and a gold rim remains.
    pen.Cylinder(badge, {0, 0, -0.02f}, 0.6f, 0.2f, 16, kFaceOn);
    const float z = -0.14f, w = 0.1f;
    // "x"
    Stroke(pen, kWhite, {-0.45f, -0.2f}, {-0.15f, 0.1f}, w, z);
    Stroke(pen, kWhite, {-0.45f, 0.1f}, {-0.15f, -0.2f}, w, z);
    // "2": top, upper right, middle, lower left, bottom.
    Stroke(pen, kWhite, {0.05f, 0.32f}, {0.38f, 0.32f}, w, z);
    Stroke(pen, kWhite, {0.38f, 0.32f}, {0.38f, 0.05f}, w, z);
    Stroke(pen, kWhite, {0.38f, 0.05f}, {0.05f, 0.05f}, w, z);
    Stroke(pen, kWhite, {0.05f, 0.05f}, {0.05f, -0.26f}, w, z);
    Stroke(pen, kWhite, {0.05f, -0.26f}, {0.4f, -0.26f}, w, z);
}

void Hoverboard(ArtPen& pen) {
    // Leaning back by 60 degrees turns the deck's top towards the hero. Each part is turned about
    // its own centre, so the offsets are in upright axes and not along the board; the three angles
    // have to stay equal.
    pen.Bevel(Color::Hex(0xFF4081), {0, 0, 0}, {0.5f, 0.12f, 1.5f}, 0.05f,
              Quat::AngleAxis(-60, Vec3::Right()));
    pen.Bevel(Color::Hex(0x00E5FF), {0, 0.08f, -0.05f}, {0.3f, 0.12f, 1.1f}, 0.04f,
              Quat::AngleAxis(-60, Vec3::Right()));
    pen.Box(Color::Hex(0xFFEB3B), {0, 0, -0.04f}, {0.52f, 0.16f, 0.12f}, Quat::AngleAxis(-60, Vec3::Right()));
}

void ScoreBooster(ArtPen& pen) {
    pen.Cylinder(Color::Hex(0x43A047), Vec3::Zero(), 0.7f, 0.18f, 16, kFaceOn);
    const Vec2 arrow[3] = {{0.0f, 0.48f}, {-0.38f, 0.02f}, {0.38f, 0.02f}};
    // The arrowhead starts at -0.08, behind the disc's face at -0.09, so no gap shows. The shaft
    // has the same front at -0.17 and overlaps the head's base by 0.01.
    pen.Prism(kWhite, arrow, 3, -0.17f, -0.08f);
    pen.Box(kWhite, {0, -0.2f, -0.12f}, {0.28f, 0.46f, 0.1f});
}

void HeadStart(ArtPen& pen) {
    const Color body = kWhite, nose = Color::Hex(0xE53935);
    pen.Cylinder(body, {0, -0.05f, 0}, 0.25f, 0.8f, 10);
    pen.Cone(nose, {0, 0.55f, 0}, 0.25f, 0.4f, 10);
    pen.Cylinder(Color::Hex(0x42A5F5), {0, 0.1f, -0.2f}, 0.1f, 0.08f, 8, kFaceOn);
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * 120.0f;
        // The same angle places the fin and turns it, so its depth points away from the hull. It
        // spans 0.175 to 0.425 from the axis and is rooted inside the hull's radius of 0.25.
        pen.Box(nose, Vec3(std::sin(a * kDeg2Rad) * 0.3f, -0.38f, std::cos(a * kDeg2Rad) * 0.3f),
                {0.06f, 0.3f, 0.25f}, Quat::AngleAxis(a, Vec3::Up()));
    }
    pen.Cone(Color::Hex(0xFFB300), {0, -0.65f, 0}, 0.16f, 0.4f, 8, Quat::AngleAxis(180, Vec3::Forward()));
}

void QuestionMark(ArtPen& pen, Color c, float z) {
    // The strokes follow the hook from its left tip round to the stem. The dot is a separate box
    // with the same depth as a stroke, and a gap of 0.065 keeps it apart from the stem.
    Stroke(pen, c, {-0.18f, 0.22f}, {-0.1f, 0.32f}, 0.11f, z);
    Stroke(pen, c, {-0.1f, 0.32f}, {0.16f, 0.32f}, 0.11f, z);
    Stroke(pen, c, {0.18f, 0.3f}, {0.18f, 0.12f}, 0.11f, z);
    Stroke(pen, c, {0.18f, 0.1f}, {0.0f, 0.0f}, 0.11f, z);
    Stroke(pen, c, {0.0f, 0.0f}, {0.0f, -0.12f}, 0.11f, z);
    pen.Box(c, {0, -0.3f, z}, {0.12f, 0.12f, 0.14f});
}

void MysteryBox(ArtPen& pen) {
    pen.Bevel(Color::Hex(0x7E57C2), Vec3::Zero(), {1.0f, 1.0f, 1.0f}, 0.1f);
    // A band 0.02 larger than the box, so 0.01 of it stands out on each side.
    pen.Box(Color::Hex(0x512DA8), {0, 0, 0}, {1.02f, 0.12f, 1.02f});
    QuestionMark(pen, Color::Hex(0xFFD54F), -0.52f);
    // A pen turned half round puts the second mark on the far side, still readable from there;
    // drawing it at positive z with the first pen would show it mirrored.
    ArtPen back = pen.At(Vec3::Zero(), Quat::AngleAxis(180, Vec3::Up()));
    QuestionMark(back, Color::Hex(0xFFD54F), -0.52f);
}

void Hoverbike(ArtPen& pen) {
    const Color body = Color::Hex(0x00ACC1), dark = Color::Hex(0x263238);
    pen.Bevel(body, {0, 0, 0}, {0.55f, 0.4f, 1.4f}, 0.12f);
    pen.Bevel(dark, {0, 0.28f, 0.15f}, {0.4f, 0.16f, 0.6f}, 0.06f);
    pen.Box(dark, {0, 0.45f, -0.5f}, {0.08f, 0.45f, 0.08f}, Quat::AngleAxis(-20, Vec3::Right()));
    pen.Box(kSilver, {0, 0.65f, -0.56f}, {0.8f, 0.08f, 0.08f});
    // Just ahead of the body's front at -0.7; the handlebar and lamp make -z the bike's nose.
    pen.Cylinder(Color::Hex(0xFFF59D), {0, 0.05f, -0.71f}, 0.13f, 0.06f, 10, kFaceOn);
    for (float z : {-0.45f, 0.45f})
        pen.Cylinder(Color::Hex(0x80DEEA), {0, -0.28f, z}, 0.3f, 0.1f, 12);
}

void Balloon(ArtPen& pen) {
    const Color a = Color::Hex(0xF44336), b = Color::Hex(0xFFEB3B);
    pen.Sphere(a, {0, 0.3f, 0}, 0.6f, 1);
    // Slabs pushed through the envelope as stripes. At x = 0.3 the sphere is only about 0.52 deep
    // to each side, so the slab's half depth of 0.58 comes out at front and back.
    for (float x : {-0.3f, 0.3f})
        pen.Box(b, {x, 0.3f, -0.02f}, {0.16f, 1.0f, 1.16f});
    pen.Cone(a, {0, -0.35f, 0}, 0.4f, 0.35f, 10, Quat::AngleAxis(180, Vec3::Forward()));
    // The ropes run from -0.47 to -0.77, so their ends are hidden in the cone above and the basket
    // below.
    for (float x : {-0.15f, 0.15f})
        pen.Box(kDark, {x, -0.62f, 0}, {0.03f, 0.3f, 0.03f});
    pen.Bevel(Color::Hex(0x8D6E63), {0, -0.85f, 0}, {0.35f, 0.25f, 0.35f}, 0.04f);
}

void MissionToken(ArtPen& pen) {
    // Shows no particular item; the models for single item kinds come from MissionTokenMesh.
    pen.Cylinder(Color::Hex(0x1E88E5), Vec3::Zero(), 0.7f, 0.16f, 16, kFaceOn);
    pen.Star(Color::Hex(0xFFD54F), {0, 0, -0.1f}, 0.5f, 0.22f, 0.14f);
}

void ChallengeToken(ArtPen& pen) {
    pen.Bevel(Color::Hex(0xFF7043), Vec3::Zero(), {1.0f, 1.0f, 0.25f}, 0.08f);
    pen.Bevel(kWhite, {0, 0, -0.08f}, {0.75f, 0.75f, 0.15f}, 0.05f);
    // A plain letter shape ("A"): the real letter's model replaces this at the run's start.
    Stroke(pen, Color::Hex(0xBF360C), {-0.2f, -0.25f}, {0.0f, 0.27f}, 0.1f, -0.17f);
    Stroke(pen, Color::Hex(0xBF360C), {0.0f, 0.27f}, {0.2f, -0.25f}, 0.1f, -0.17f);
    Stroke(pen, Color::Hex(0xBF360C), {-0.11f, -0.05f}, {0.11f, -0.05f}, 0.08f, -0.17f);
}

void Gate(ArtPen& pen) {
    // A glowing hoop: the way to the next stage.
    pen.Ring(Color::Hex(0x00E5FF), {0, 0.1f, 0}, 0.7f, 0.16f, 0.2f, 16);
    // Sits inside the outer hoop with a gap: the hoop's inner edge is at 0.62 and this ring's
    // outer edge at 0.55. Hoop, ring and disc share the centre height 0.1 and have to move
    // together.
    pen.Ring(kWhite, {0, 0.1f, 0}, 0.52f, 0.06f, 0.1f, 16);
    pen.Cylinder(Color::Hex(0xB2EBF2), {0, 0.1f, 0.02f}, 0.45f, 0.04f, 16, kFaceOn);
    pen.Box(kDark, {0, -0.75f, 0}, {0.9f, 0.12f, 0.4f});
}

void RoadTicket(ArtPen& pen) {
    pen.Bevel(Color::Hex(0xFFB300), Vec3::Zero(), {1.3f, 0.75f, 0.12f}, 0.04f);
    // The line divides the stub with the star from the part with the arrow. The ticket's face is
    // at z = -0.06, so what is printed on it has to reach beyond that towards the hero.
    pen.Box(Color::Hex(0xE65100), {-0.38f, 0, -0.07f}, {0.06f, 0.65f, 0.02f});
    const Vec2 arrow[3] = {{0.42f, 0.0f}, {0.08f, 0.24f}, {0.08f, -0.24f}};
    pen.Prism(kWhite, arrow, 3, -0.1f, -0.06f);
    pen.Box(kWhite, {-0.06f, 0, -0.08f}, {0.3f, 0.12f, 0.04f});
    pen.Star(Color::Hex(0xFFF59D), {-0.52f, 0.2f, -0.08f}, 0.12f, 0.05f, 0.04f);
}

void GiftBox(ArtPen& pen) {
    pen.Bevel(Color::Hex(0xE91E63), {0, -0.1f, 0}, {0.9f, 0.8f, 0.9f}, 0.06f);
    // The two ribbons cross over the box and are 0.02 larger than it, so they show on its faces
    // instead of lying in the same plane.
    pen.Box(kGold, {0, -0.1f, 0}, {0.2f, 0.82f, 0.92f});
    pen.Box(kGold, {0, -0.1f, 0}, {0.92f, 0.82f, 0.2f});
    // The sign of the angle also chooses the side, so the right loop tilts up to the right and the
    // left one up to the left, forming a V.
    for (float a : {-35.0f, 35.0f})
        pen.Box(kGold, {a > 0 ? 0.15f : -0.15f, 0.42f, 0}, {0.35f, 0.18f, 0.12f},
                Quat::AngleAxis(a, Vec3::Forward()));
}

}  // namespace

MeshHandle CoinMesh() {
    return CachedMesh("coin", [](MeshBuilder& b) {
        ArtPen pen(b);
        // Without kFaceOn the cylinder's axis stays upright, so the coin is modelled lying flat.
        pen.Cylinder(kGoldDark, Vec3::Zero(), 0.6f, 0.16f, 18);
        // Narrower but thicker than the dark disc, 0.22 against 0.16, so it stands 0.03 proud on
        // both faces and leaves a dark rim.
        pen.Cylinder(kGold, Vec3::Zero(), 0.47f, 0.22f, 18);
        // Stars are drawn facing z, so this pen is turned to lay the star on the coin's flat face.
        // Its depth of 0.28 exceeds the disc's 0.22, or it would be buried.
        ArtPen face = pen.At(Vec3::Zero(), Quat::AngleAxis(90, Vec3::Right()));
        face.Star(Color::Hex(0xFFF0A0), Vec3::Zero(), 0.3f, 0.13f, 0.28f);
    });
}

MeshHandle PickupMesh(TypeItems kind) {
    // Has to come before the switch, which has no case for coins and would draw a gift box for
    // them.
    if (kind == TypeItems::coin) return CoinMesh();
    // These types have no model, so callers have to expect a null handle.
    if (kind == TypeItems::startTunner || kind == TypeItems::endTunner) return nullptr;
    // The key is the type's number, which is enough because the models depend on nothing else.
    std::string key = "pickup/" + std::to_string(static_cast<int>(kind));
    return CachedMesh(key, [kind](MeshBuilder& b) {
        ArtPen pen(b);
        switch (kind) {
            case TypeItems::key: {
                // Keys are rare and worth a lot: a size up so they stand out from the coins.
                ArtPen big = pen.At(Vec3::Zero(), Quat::Identity(), Vec3(1.35f, 1.35f, 1.35f));
                // The scale sits in the pen, so Key keeps its own measurements and is drawn 1.35
                // times as large.
                Key(big);
                break;
            }
            case TypeItems::sneaker:
                Sneaker(pen);
                break;
            case TypeItems::magnet:
                Magnet(pen);
                break;
            case TypeItems::jetpack:
                Jetpack(pen);
                break;
            case TypeItems::trampoline:
                Trampoline(pen);
                break;
            case TypeItems::xpoint:
                Multiplier(pen);
                break;
            case TypeItems::hoverboard:
                Hoverboard(pen);
                break;
            case TypeItems::scoreBooster:
                ScoreBooster(pen);
                break;
            case TypeItems::headStart:
                HeadStart(pen);
                break;
            case TypeItems::mysteryBox:
                MysteryBox(pen);
                break;
            case TypeItems::hoverbike:
                Hoverbike(pen);
                break;
            case TypeItems::balloon:
                Balloon(pen);
                break;
            case TypeItems::missions:
                MissionToken(pen);
                break;
            case TypeItems::challenge:
                ChallengeToken(pen);
                break;
            case TypeItems::nextGate:
                Gate(pen);
                break;
            case TypeItems::roadBonus:
                RoadTicket(pen);
                break;
            // Shares the default, so an item type without a case of its own still appears, as a
            // gift box.
            case TypeItems::boxBonus:
            default:
                GiftBox(pen);
                break;
        }
    });
}

}  // namespace qr::art
