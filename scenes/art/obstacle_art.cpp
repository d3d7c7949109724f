/*
 * Models the obstacles on the track out of boxes, cylinders and other solids drawn with an ArtPen.
 * The public functions turn their arguments into a text key and pass CachedMesh a builder for that
 * key, so whatever changes the shape has to be part of the key. Lengths enter the keys in whole
 * tenths, cut off rather than rounded. Train body and train lamps are separate meshes that share
 * one local space, while the warning flare has its origin at the lamps' own object.
 */
#include "scenes/art/obstacle_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"

namespace qr::art {

namespace {

const Color kRed = Color::Hex(0xD8342A);
const Color kWhite = Color::Hex(0xF4F1EA);
const Color kYellow = Color::Hex(0xF6C02B);
const Color kBlack = Color::Hex(0x26262B);
const Color kSteel = Color::Hex(0x5C6370);
const Color kOrange = Color::Hex(0xF27A1A);

// A board of alternating colour blocks along x: the striped face every barrier shares.
void StripedBoard(ArtPen& pen, Vec3 center, Vec3 size, Color a, Color b, int stripes) {
    // `stripes` has to be at least 1, as it divides the width. Block i is centred at (i + 0.5)
    // widths from the left edge: for 3.9 units and 7 stripes a block is about 0.557 wide and the
    // first sits at x = -1.67. An odd count puts colour `a` at both ends.
    const float w = size.x / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i)
        pen.Box(i % 2 ? b : a, center + Vec3(-0.5f * size.x + (static_cast<float>(i) + 0.5f) * w, 0, 0),
                {w, size.y, size.z});
    // Rails along the top and bottom edges. They lie outside `size`, so the finished board is 0.16
    // taller than asked, and they are slightly wider and deeper than the blocks.
    pen.Box(kBlack, center + Vec3(0, 0.5f * size.y + 0.04f, 0), {size.x + 0.1f, 0.08f, size.z + 0.04f});
    pen.Box(kBlack, center - Vec3(0, 0.5f * size.y + 0.04f, 0), {size.x + 0.1f, 0.08f, size.z + 0.04f});
}

void JumpBarrier(ArtPen& pen, float length) {
    for (float x : {-1.7f, 1.7f}) {
        pen.Box(kSteel, {x, 0.75f, 0}, {0.22f, 1.5f, 0.22f});
        // The feet are the only part that follows the obstacle's length; below 0.9 they stop
        // shrinking.
        pen.Box(kBlack, {x, 0.06f, 0}, {0.5f, 0.12f, std::max(0.9f, length)});
        pen.Sphere(kOrange, {x, 1.6f, 0}, 0.16f, 0);
    }
    StripedBoard(pen, {0, 1.05f, 0}, {3.9f, 0.7f, 0.22f}, kRed, kWhite, 7);
    pen.Box(kSteel, {0, 0.45f, 0}, {3.6f, 0.12f, 0.12f});
}

void RollBarrier(ArtPen& pen) {
    for (float x : {-1.9f, 1.9f}) {
        pen.Box(kBlack, {x, 0.15f, 0}, {0.7f, 0.3f, 0.9f});
        // Six blocks of 0.62 stack from y = 0.35 to 4.07, and the red ball at 4.25 with radius
        // 0.22 sinks slightly into the top one.
        for (int i = 0; i < 6; ++i)
            pen.Box(i % 2 ? kBlack : kYellow, {x, 0.35f + (static_cast<float>(i) + 0.5f) * 0.62f, 0},
                    {0.3f, 0.62f, 0.3f});
        pen.Sphere(kRed, {x, 4.25f, 0}, 0.22f, 0);
    }
    StripedBoard(pen, {0, 3.05f, 0}, {3.6f, 1.4f, 0.3f}, kYellow, kBlack, 8);
    // The lowest part between the posts: its underside at 2.2 - 0.07 = 2.13 is the opening the
    // hero rolls through. Lowering it or the board shrinks that gap.
    pen.Box(kSteel, {0, 2.2f, 0}, {3.6f, 0.14f, 0.2f});
}

void BlockBarrier(ArtPen& pen, float length) {
    // The foot's front face is at z = -0.5 * depth. Posts, boards and lamp are placed from that
    // face, so they stay at the hero's end however long the block gets: for length 6 the boards
    // sit at z = -2.9.
    const float depth = std::max(0.8f, length);
    // A heavy barricade: concrete foot, dark back panel, three striped boards and a warning lamp.
    pen.Bevel(Color::Hex(0xB9B4AA), {0, 0.6f, 0}, {4.0f, 1.2f, depth}, 0.15f);
    // Shorter than the foot by 0.6, but at least 0.3 thick: the minimum depth of 0.8 would leave
    // only 0.2.
    pen.Box(Color::Hex(0x3A3D44), {0, 3.5f, 0.1f}, {3.8f, 4.6f, std::max(0.3f, depth - 0.6f)});
    for (float x : {-1.85f, 1.85f})
        pen.Box(kSteel, {x, 3.5f, -0.5f * depth + 0.3f}, {0.3f, 4.8f, 0.3f});
    // Boards are 1.55 apart and 1.21 tall with their rails, so strips of 0.34 of the dark panel
    // show between them.
    for (float y : {1.95f, 3.5f, 5.05f})
        StripedBoard(pen, {0, y, -0.5f * depth + 0.1f}, {3.9f, 1.05f, 0.2f}, kRed, kWhite, 5);
    pen.Cylinder(kBlack, {0, 6.0f, -0.5f * depth + 0.3f}, 0.3f, 0.2f, 8);
    pen.Sphere(kOrange, {0, 6.3f, -0.5f * depth + 0.3f}, 0.3f, 1);
}

void SlowBarrier(ArtPen& pen) {
    for (float x : {-1.35f, 0.0f, 1.35f}) {
        pen.Box(kBlack, {x, 0.05f, 0}, {0.9f, 0.1f, 0.9f});
        pen.Cone(kOrange, {x, 0.55f, 0}, 0.4f, 0.95f, 10);
        // The collar has to be wider than the cone where it sits. At its lower edge, y = 0.47, the
        // cone's radius is about 0.234, just under the collar's 0.24.
        pen.Cylinder(kWhite, {x, 0.55f, 0}, 0.24f, 0.16f, 10);
    }
    // A low plank between the cones, striped orange and white.
    StripedBoard(pen, {0, 0.72f, 0.3f}, {3.6f, 0.22f, 0.12f}, kOrange, kWhite, 6);
}

struct TrainPaint {
    // PaintOf fills these by position, so a change of order here has to be made in both of its
    // lists.
    Color body, stripe, roof, glass, skirt;
};

TrainPaint PaintOf(bool moving) {
    if (moving)
        return {Color::Hex(0xE0452F), Color::Hex(0xFFD23F), Color::Hex(0x9AA0A8), Color::Hex(0x22324A),
                Color::Hex(0x3A3A40)};
    return {Color::Hex(0x3E7FD1), Color::Hex(0xF4F1EA), Color::Hex(0xB7BDC6), Color::Hex(0x1E2A3C),
            Color::Hex(0x3A3D46)};
}

int CarCount(float length) {
    // About one car per 10 units, rounded to the nearest count and never below one: 24 gives 2, 25
    // gives 3 and 4 gives 1.
    return std::max(1, static_cast<int>(std::lround(length / 10.0f)));
}

}  // namespace

MeshHandle BarrierMesh(BarrierLook look, float length) {
    // Length 3.42 and 3.48 both become 34, so a jump barrier of either length has the key
    // "barrier/0/34". The length is part of the key for roll and slow barriers too, although their
    // shape ignores it.
    std::string key = "barrier/" + std::to_string(static_cast<int>(look)) + "/" +
                      std::to_string(static_cast<int>(length * 10));
    // The builder captures by reference, so it has to run before this function returns; it must
    // not be stored for later.
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        switch (look) {
            case BarrierLook::jump:
                JumpBarrier(pen, length);
                break;
            case BarrierLook::roll:
                RollBarrier(pen);
                break;
            case BarrierLook::block:
                BlockBarrier(pen, length);
                break;
            case BarrierLook::slow:
                SlowBarrier(pen);
                break;
        }
    });
}

MeshHandle TrainMesh(float length, bool moving) {
    // The suffix keeps the two paint schemes apart, since standing and moving trains of one length
    // differ only in colour.
    std::string key = "train/" + std::to_string(static_cast<int>(length * 10)) + (moving ? "m" : "s");
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        const TrainPaint paint = PaintOf(moving);
        const int cars = CarCount(length);
        const float gap = 0.6f;
        // The gaps are taken out first and the rest is split evenly, so the cars fill the length
        // exactly. Length 30 gives 3 cars of (30 - 1.2) / 3 = 9.6, starting at z = -15, -4.8 and
        // 5.4, the last ending at 15.
        const float carLength = (length - gap * static_cast<float>(cars - 1)) / static_cast<float>(cars);
        for (int c = 0; c < cars; ++c) {
            const float z0 = -0.5f * length + static_cast<float>(c) * (carLength + gap);
            const float cz = z0 + 0.5f * carLength;
            pen.Box(paint.skirt, {0, 0.65f, cz}, {3.5f, 0.9f, carLength - 0.3f});
            // One wheel set 2 units in from each end of the car. The turn about z lays the
            // cylinders' axes across the track, so they stand as wheels.
            for (float bz : {z0 + 2.0f, z0 + carLength - 2.0f}) {
                pen.Box(kBlack, {0, 0.4f, bz}, {3.3f, 0.8f, 2.4f});
                for (float wx : {-1.55f, 1.55f})
                    for (float dz : {-0.7f, 0.7f})
                        pen.Cylinder(kSteel, {wx, 0.42f, bz + dz}, 0.38f, 0.25f, 10,
                                     Quat::AngleAxis(90, Vec3::Forward()));
            }
            pen.Bevel(paint.body, {0, 2.85f, cz}, {3.9f, 3.7f, carLength}, 0.25f);
            // 0.03 wider than the body on each side, so the stripe does not share a plane with it
            // and flicker.
            pen.Box(paint.stripe, {0, 1.65f, cz}, {3.96f, 0.4f, carLength - 0.4f});
            // Side windows: a glass band broken by pillars.
            for (float sx : {-1.96f, 1.96f}) {
                pen.Box(paint.glass, {sx, 3.35f, cz}, {0.06f, 1.15f, carLength - 1.4f});
                // Pillars stand every 1.8 units along the glass and stop short of the car's end: a
                // car of 9.6 gets them at 2.5, 4.3, 6.1 and 7.9. The factor 1.005 and the greater
                // thickness put their outer face in front of the glass.
                for (float pz = z0 + 0.7f + 1.8f; pz < z0 + carLength - 1.0f; pz += 1.8f)
                    pen.Box(paint.body, {sx * 1.005f, 3.35f, pz}, {0.07f, 1.2f, 0.25f});
            }
            pen.Bevel(paint.roof, {0, 4.8f, cz}, {3.5f, 0.4f, carLength - 0.5f}, 0.12f);
            pen.Box(Shade(paint.roof, 0.8f), {0, 5.05f, cz}, {1.6f, 0.1f, std::min(3.0f, carLength * 0.3f)});
            // The last car has no neighbour behind it. The connector is 0.2 longer than the gap
            // and so reaches 0.1 into both cars, leaving no slit.
            if (c + 1 < cars)
                pen.Box(kBlack, {0, 1.6f, z0 + carLength + 0.5f * gap}, {2.6f, 2.2f, gap + 0.2f});
        }
        // The cab front faces the hero: wide windscreen, a dark bumper and a number board.
        const float front = -0.5f * length - 0.02f;
        // `front` lies 0.02 ahead of the first car, so the panels straddle its face and stick out.
        // The pillar in the windscreen is moved a further 0.01 and is thicker, or the glass would
        // hide it.
        pen.Box(paint.glass, {0, 3.45f, front}, {3.2f, 1.3f, 0.08f});
        pen.Box(paint.body, {0, 3.45f, front - 0.01f}, {0.18f, 1.3f, 0.1f});
        pen.Box(kBlack, {0, 0.9f, front - 0.1f}, {3.7f, 0.5f, 0.25f});
        pen.Box(paint.stripe, {0, 2.45f, front}, {1.2f, 0.4f, 0.08f});
    });
}

MeshHandle TrainLampsMesh(float length, bool moving) {
    std::string key = "trainlamps/" + std::to_string(static_cast<int>(length * 10)) + (moving ? "m" : "s");
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        // Measured from the train's centre like the body mesh, so both fit together at the same
        // position. The offset of 0.06 leaves the 0.1 thick lamps just clear of the cab's face.
        const float front = -0.5f * length - 0.06f;
        const Color lamp = moving ? Color::Hex(0xFFF6C8) : Color::Hex(0xB8B39A);
        for (float x : {-1.35f, 1.35f})
            pen.Cylinder(lamp, {x, 1.75f, front}, moving ? 0.32f : 0.26f, 0.1f, 12,
                         Quat::AngleAxis(90, Vec3::Right()));
        if (moving) pen.Box(Color::Hex(0xFF5A3C), {0, 4.45f, front}, {1.6f, 0.18f, 0.1f});
    });
}

MeshHandle TrainWarningMesh() {
    return CachedMesh("trainwarning", [](MeshBuilder& b) {
        ArtPen pen(b);
        // The Lights object sits at (0, 2, front): two wide halos around the lamps.
        for (float x : {-1.35f, 1.35f}) {
            // The smaller, paler disc has to be nearer the hero than the wide one, or the wide one
            // would cover it. Height -0.25 from an origin at 2 matches the lamps' 1.75 in
            // TrainLampsMesh.
            pen.Cylinder(Color::Hex(0xFFF9E0), {x, -0.25f, -0.12f}, 0.55f, 0.06f, 14,
                         Quat::AngleAxis(90, Vec3::Right()));
            pen.Cylinder(Color::Hex(0xFFE27A), {x, -0.25f, -0.1f}, 0.8f, 0.04f, 14,
                         Quat::AngleAxis(90, Vec3::Right()));
        }
    });
}

MeshHandle RampMesh(float length) {
    std::string key = "ramp/" + std::to_string(static_cast<int>(length * 10));
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        const float h = 5.0f, L = length;
        // A solid wedge (extruded across the lane), then chevrons on the slope.
        ArtPen side = pen.At(Vec3::Zero(), Quat::AngleAxis(90, Vec3::Up()));
        // The profile is drawn in x and y; the quarter turn of `side` sends its +x to -z. The
        // point at 0.5 * L thus becomes the near end on the ground, and the extrusion from -1.9 to
        // 1.9 runs across the lane.
        const Vec2 outline[3] = {{0.5f * L, 0}, {-0.5f * L, h}, {-0.5f * L, 0}};
        side.Prism(Color::Hex(0x8E959E), outline, 3, -1.9f, 1.9f);
        const float slope = std::atan2(h, L);
        const float hyp = std::sqrt(L * L + h * h);
        // About one chevron per 1.2 units of slope, at least three. For L = 12 the slope is 13
        // long and gets 10 bands, each 0.715 long, so that the grey wedge shows between them.
        const int bands = std::max(3, static_cast<int>(hyp / 1.2f));
        // The angle is negative because a positive turn about x would push the far end down.
        const Quat tilt = Quat::AngleAxis(-slope * kRad2Deg, Vec3::Right());
        for (int i = 0; i < bands; ++i) {
            // `t` is the band's middle as a share of the climb, used for both height and z so the
            // centre stays on the slope. The first of 10 bands on L = 12 has t = 0.05, y = 0.28
            // and z = -5.4.
            float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
            Vec3 c{0, t * h + 0.03f, -0.5f * L + t * L};
            pen.Box(i % 2 ? Color::Hex(0x6B717A) : kYellow, c,
                    {3.3f, 0.06f, 0.55f * hyp / static_cast<float>(bands)}, tilt);
        }
        // Raised steel edges up the slope frame the chevrons and show the climb.
        for (float x : {-1.8f, 1.8f})
            pen.Box(kSteel, {x, 0.5f * h + 0.12f, 0}, {0.3f, 0.25f, hyp}, tilt);
        for (float x : {-1.95f, 1.95f})
            pen.Box(kSteel, {x, 0.5f * h, 0.5f * L - 0.15f}, {0.2f, h, 0.3f});
    });
}

MeshHandle SignalMesh() {
    return CachedMesh("signal", [](MeshBuilder& b) {
        ArtPen pen(b);
        pen.Box(kBlack, {0, 0.15f, 0}, {0.8f, 0.3f, 0.8f});
        pen.Cylinder(kSteel, {0, 2.3f, 0}, 0.14f, 4.2f, 8);
        pen.Bevel(Color::Hex(0x2A2D33), {0, 5.2f, 0}, {0.95f, 2.5f, 0.55f}, 0.12f);
        // The visors follow the shared lamp heights, so they move along when those change. Their
        // underside is 0.29 above the lamp's centre, just over the 0.28 radius of SignalLampMesh.
        for (float y : kSignalLampY)
            pen.Box(Color::Hex(0x17181C), {0, y + 0.33f, -0.42f}, {0.75f, 0.08f, 0.4f});
        pen.Box(kWhite, {0, 3.2f, -0.16f}, {0.5f, 0.5f, 0.04f});
    });
}

MeshHandle SignalLampMesh() {
    return CachedMesh("signallamp", [](MeshBuilder& b) {
        ArtPen pen(b);
        pen.Cylinder(Color::White(), Vec3::Zero(), 0.28f, 0.08f, 12, Quat::AngleAxis(90, Vec3::Right()));
    });
}

}  // namespace qr::art
