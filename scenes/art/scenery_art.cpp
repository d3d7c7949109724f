/*
 * Builds the still surroundings of the track as merged meshes of simple solids and panels. Each of
 * the four public functions makes a text key from its inputs and hands CachedMesh a builder that
 * draws through an ArtPen. The ground builder lays the buildings or harbour first and the track
 * bed last, feeding the helpers from one ArtRandom seeded with the segment code. Because that
 * generator is shared, a draw added or removed in one helper changes what the later ones produce.
 * Helpers for one side take -1 or 1 and multiply x by it, so the same numbers serve left and
 * right.
 */
#include "scenes/art/scenery_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/state/lanes.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/art_random.h"
#include "scenes/art/track_art.h"

namespace qr::art {

namespace {

// Lane centres come from Lanes, so the rails and the roof's light strips follow the lanes if their
// spacing changes.
constexpr float kLaneX[3] = {Lanes::X(Lanes::kLeft), Lanes::X(Lanes::kMiddle), Lanes::X(Lanes::kRight)};

// Lane beds, rails and sleepers, the kerbs and the pavement: the same for city and harbour but for colour.
// What lies on top goes into the mesh first and the slabs under it last, so the slabs' hidden parts fail
// the depth test before they are shaded.
void LayTrackBed(ArtPen& pen, const ScenePalette& p, float length, bool seaOnLeft) {
    // About one sleeper per two units and at least one, with the spacing then stretched to fill
    // the length: 15 units give 7 sleepers 2.14 apart, the first centred at -6.43.
    const int sleepers = std::max(1, static_cast<int>(length / 2.0f));
    for (float x : kLaneX) {
        for (float side : {-0.8f, 0.8f}) {
            // The rail is a bright head from y 0.27 to 0.33 on a darker, narrower web from 0.13 to
            // 0.27. The web's foot sinks 0.02 into the sleepers, whose tops are at 0.15, so no gap
            // shows.
            pen.Box(p.rail, {x + side, 0.3f, 0}, {0.26f, 0.06f, length});
            pen.Box(Shade(p.rail, 0.55f), {x + side, 0.2f, 0}, {0.22f, 0.14f, length});
        }
        for (int i = 0; i < sleepers; ++i) {
            float z =
                -0.5f * length + (static_cast<float>(i) + 0.5f) * (length / static_cast<float>(sleepers));
            pen.Box(p.sleeper, {x, 0.1f, z}, {2.6f, 0.1f, 0.55f});
        }
        pen.Box(p.bed, {x, 0.03f, 0}, {3.4f, 0.06f, length});
    }
    // Kerbs in two colours, two units a block, so speed reads at the track's edge.
    const int blocks = std::max(1, static_cast<int>(length / 2.0f));
    // The block length is refitted like the sleeper spacing, so the kerb ends exactly at the
    // segment's ends. Blocks alternate from kerbStripe; an odd count, such as 7 for 15 units,
    // therefore starts and ends in that colour.
    const float block = length / static_cast<float>(blocks);
    for (float x : {-8.25f, 8.25f})
        for (int i = 0; i < blocks; ++i) {
            float z = -0.5f * length + (static_cast<float>(i) + 0.5f) * block;
            pen.Box(i % 2 ? p.kerb : p.kerbStripe, {x, 0.2f, z}, {0.5f, 0.4f, block});
        }
    // A railing on each kerb: the edge the hero cannot cross (the track's side guards stand there).
    for (float x : {-8.3f, 8.3f}) {
        // Posts stand on the kerb top at y 0.4 and end at 1.5, the middle of the upper rail. They
        // start one unit in from the near end and repeat every four, so the rhythm carries over to
        // the next segment when the length is a multiple of four.
        for (float z = -0.5f * length + 1.0f; z < 0.5f * length; z += 4.0f)
            pen.Box(Shade(p.rail, 0.7f), {x, 0.95f, z}, {0.16f, 1.1f, 0.16f});
        pen.Box(p.rail, {x, 1.5f, 0}, {0.14f, 0.14f, length});
        pen.Box(Shade(p.rail, 0.85f), {x, 1.0f, 0}, {0.08f, 0.08f, length});
    }
    // The right pavement runs from x 8.5, the kerb's outer edge, to 22, with its top at y 0.3.
    // Things placed beside the track rest on that height or are sunk through it.
    pen.Box(p.pavement, {15.25f, 0.15f, 0}, {13.5f, 0.3f, length});
    // On the sea side the pavement is only 2 wide and stops at x -10.5, where HarbourWaterSide
    // puts the inner face of the quay wall. Change both together or a slit opens between them.
    if (seaOnLeft)
        pen.Box(p.pavement, {-9.5f, 0.15f, 0}, {2.0f, 0.3f, length});
    else
        pen.Box(p.pavement, {-15.25f, 0.15f, 0}, {13.5f, 0.3f, length});
    pen.Box(p.ground, {0, -0.15f, 0}, {17.0f, 0.3f, length});
}

// Window bands on one face of a block: a strip per floor, some lit.
void Windows(ArtPen& pen, ArtRandom& rng, const ScenePalette& p, Vec3 faceCenter, Vec3 faceAxis,
             float faceWidth, float bottom, float top, Vec3 normal) {
    const float floor = 3.0f;
    // The faces are passed with their centre at y 0, so y here is the height above the ground.
    // With bottom 2.8 and top 10 the rows start at 4 and 7; a row at 10 would need 11.3 and is
    // dropped.
    for (float y = bottom + 1.2f; y + 1.3f < top; y += floor) {
        // Panes are about 2.2 wide, at least one, and share the face evenly with 0.6 of wall
        // between them: a face of 9 gives 4 panes of 2.25, each with 1.65 of glass. The face must
        // be wider than 0.6 or the glass width turns negative.
        int panes = std::max(1, static_cast<int>(faceWidth / 2.2f));
        float pane = faceWidth / static_cast<float>(panes);
        for (int i = 0; i < panes; ++i) {
            float t = -0.5f * faceWidth + (static_cast<float>(i) + 0.5f) * pane;
            // Only the pane's face toward the street shows: a panel 0.12 proud of the wall.
            const Vec3 c = faceCenter + faceAxis * t + normal * 0.12f + Vec3(0, y + 0.7f, 0);
            // Each pane takes one random draw, so a change to the pane or floor count also shifts
            // the choices made after it.
            pen.Panel(rng.Chance(0.22f) ? p.windowLit : p.window, c, faceAxis, pane - 0.6f, 1.4f, normal);
        }
    }
}

// One city block: body, roof cap, windows on the track side and the near end, maybe an awning and
// something on the roof.
void CityBlock(ArtPen& pen, ArtRandom& rng, const ScenePalette& p, float side, float z0, float z1) {
    // The wall facing the track starts at x 10.2 or further out, which leaves a strip of pavement
    // from 8.5 for the lamps, the trees and the awning.
    const float inner = 10.2f + rng.Range(0.0f, 1.2f);
    const float width = rng.Range(7.0f, 11.0f);
    // One block in five is a tower of 20 to 28 units, the rest stay between 7 and 17.
    const float height = rng.Chance(0.2f) ? rng.Range(20.0f, 28.0f) : rng.Range(7.0f, 17.0f);
    // The palette must hold at least six building colours, as the awnings and containers also draw
    // from six.
    const Color body = p.buildings[rng.Index(6)];
    const float cx = side * (inner + 0.5f * width), cz = 0.5f * (z0 + z1), depth = z1 - z0;
    pen.Box(body, {cx, 0.5f * height, cz}, {width, height, depth});
    pen.Box(p.trim, {cx, height + 0.2f, cz}, {width + 0.4f, 0.4f, depth + 0.4f});
    // Base storey in a darker shade, so the street has a plinth.
    pen.Box(Shade(body, 0.78f), {cx, 1.4f, cz}, {width + 0.1f, 2.8f, depth + 0.1f});
    Vec3 trackFace{side * inner, 0, cz};
    // The windows begin at 2.8, the top of the darker base storey, and keep 0.4 clear of each
    // corner. Only the street face and the near end get them, since the hero runs toward +z and
    // sees those two.
    Windows(pen, rng, p, trackFace, {0, 0, 1}, depth - 0.8f, 2.8f, height, {-side, 0, 0});
    Windows(pen, rng, p, {cx, 0, z0}, {1, 0, 0}, width - 0.8f, 2.8f, height, {0, 0, -1});
    // The second test draws a random number only when the block is higher than 15, so the height
    // also decides how many draws the block uses.
    if (height > 15.0f && rng.Chance(0.6f)) {
        // A set-back top storey in the trim colour makes the skyline step.
        const float topHeight = rng.Range(3.0f, 6.0f);
        // The last block of a street can be little more than 2 deep, where depth - 3 would be
        // negative; the lower limit of 2 keeps the storey solid.
        const float topWidth = width - 2.5f, topDepth = std::max(2.0f, depth - 3.0f);
        // Shifting the storey 0.8 away from the track, on top of the 2.5 it loses in width, sets
        // its front back by 2.05 and its rear by only 0.45.
        const float topCx = cx + side * 0.8f;
        pen.Box(Mix(body, Color::White(), 0.25f), {topCx, height + 0.4f + 0.5f * topHeight, cz},
                {topWidth, topHeight, topDepth});
        pen.Box(p.trim, {topCx, height + 0.5f + topHeight, cz}, {topWidth + 0.3f, 0.3f, topDepth + 0.3f});
        Windows(pen, rng, p, {topCx - side * 0.5f * topWidth, 0, cz}, {0, 0, 1}, topDepth - 0.6f,
                height + 0.4f, height + 0.4f + topHeight, {-side, 0, 0});
    }
    if (rng.Chance(0.45f)) {
        // A shop awning in two colours over the pavement.
        const Color a = p.buildings[rng.Index(6)], b = Color::Hex(0xF7F3EA);
        // Stripes are about 0.9 wide and at least two, so both colours appear: a block 8 deep has
        // 7 units of awning and gets 7 stripes of 1.0. The tilt takes the sign of side, which
        // mirrors it across the street.
        int stripes = std::max(2, static_cast<int>((depth - 1.0f) / 0.9f));
        float sw = (depth - 1.0f) / static_cast<float>(stripes);
        for (int i = 0; i < stripes; ++i)
            pen.Box(i % 2 ? a : b,
                    {side * (inner - 0.7f), 3.1f, z0 + 0.5f + (static_cast<float>(i) + 0.5f) * sw},
                    {1.4f, 0.25f, sw}, Quat::AngleAxis(side * 14.0f, Vec3::Forward()));
    }
    // Half the roofs get the tank. The other branch is tried only for the rest, so its box lands
    // on 0.5 × 0.6 = 30% of roofs and 20% stay bare.
    if (rng.Chance(0.5f)) {
        float tx = cx + side * rng.Range(-1.5f, 1.5f), tz = cz + rng.Range(-1.0f, 1.0f);
        pen.Cylinder(Color::Hex(0x8A6A4F), {tx, height + 1.6f, tz}, 1.1f, 2.0f, 10);
        pen.Cone(Color::Hex(0x5E4A3A), {tx, height + 3.0f, tz}, 1.25f, 0.8f, 10);
        for (float dx : {-0.7f, 0.7f})
            pen.Box(p.trim, {tx + dx, height + 0.5f, tz}, {0.2f, 1.0f, 0.2f});
    } else if (rng.Chance(0.6f)) {
        pen.Box(Color::Hex(0xC8CCD0), {cx, height + 0.9f, cz}, {2.2f, 1.2f, 1.8f});
    }
}

// The pole stands at 9.3 and the arm reaches back toward the track, so the lamp head hangs at 8.5,
// right above the kerb's outer edge. No random draws are used here.
void StreetLamp(ArtPen& pen, float side, float z) {
    const Color pole = Color::Hex(0x3B4048);
    pen.Cylinder(pole, {side * 9.3f, 2.5f, z}, 0.12f, 5.0f, 6);
    pen.Box(pole, {side * 8.9f, 5.0f, z}, {0.9f, 0.14f, 0.14f});
    pen.Box(Color::Hex(0xFFF2B8), {side * 8.5f, 4.85f, z}, {0.5f, 0.18f, 0.35f});
}

// The crown's centre lies 0.7 above the trunk with a radius of 1.2, so it swallows the trunk's
// top. Its lowest point, 2.2 + 0.7 - 1.2 = 1.7, stays above the railing it overhangs.
void Tree(ArtPen& pen, ArtRandom& rng, float side, float z) {
    float h = rng.Range(2.2f, 3.2f);
    pen.Cylinder(Color::Hex(0x7A5536), {side * 9.4f, 0.5f * h, z}, 0.18f, h, 6);
    pen.Sphere(Color::Hex(0x4FA35A), {side * 9.4f, h + 0.7f, z}, 1.2f, 1);
}

void CitySide(ArtPen& pen, ArtRandom& rng, const ScenePalette& p, float side, float length) {
    float z = -0.5f * length;
    // Blocks follow each other from the near end until 2 units or less remain, which keeps a block
    // from becoming a sliver. The last one is cut to the segment's end: with a length of 60 and z
    // at 25 it is 5 deep at most.
    while (z < 0.5f * length - 2.0f) {
        float depth = std::min(rng.Range(7.0f, 13.0f), 0.5f * length - z);
        CityBlock(pen, rng, p, side, z, z + depth);
        z += depth + rng.Range(0.6f, 2.0f);
    }
    // Ten units apart, starting five from the end, so the spacing stays even across a joint
    // between segments whose length is a multiple of ten.
    for (float lz = -0.5f * length + 5.0f; lz < 0.5f * length; lz += 10.0f)
        if (rng.Chance(0.5f))
            StreetLamp(pen, side, lz);
        else
            Tree(pen, rng, side, lz);
}

// A container, ribbed on the side that faces the track.
void Container(ArtPen& pen, Color c, Vec3 center, float length, float facing) {
    pen.Box(c, center, {2.5f, 2.6f, length});
    // The lid overlaps the body's top edge and reaches 1.37 above the centre. The next container
    // in a stack starts at 1.32, so the lid also covers the seam.
    pen.Box(Shade(c, 0.7f), center + Vec3(0, 1.32f, 0), {2.56f, 0.1f, length + 0.06f});
    int ribs = std::max(2, static_cast<int>(length / 1.0f));
    for (int i = 0; i < ribs; ++i) {
        float rz =
            center.z - 0.5f * length + (static_cast<float>(i) + 0.5f) * (length / static_cast<float>(ribs));
        // rz is a position in the mesh, while the offset is added to center, hence the
        // subtraction. The rib stands 0.06 out from the wall at 1.25, on the track side only.
        pen.Box(Shade(c, 0.82f), center + Vec3(facing * 1.27f, 0, rz - center.z), {0.08f, 2.4f, 0.35f});
    }
    pen.Box(Shade(c, 0.6f), center + Vec3(0, 0, -0.5f * length - 0.02f), {2.2f, 2.3f, 0.06f});
}

void ContainerYard(ArtPen& pen, ArtRandom& rng, const ScenePalette& p, float side, float length) {
    float z = -0.5f * length + rng.Range(0.0f, 2.0f);
    while (z < 0.5f * length - 3.0f) {
        // Half the rows are 6 long; the others are 12, shortened to whatever is left of the
        // segment.
        float clen = rng.Chance(0.5f) ? 6.0f : std::min(12.0f, 0.5f * length - z);
        for (int column = 0; column < 3; ++column) {
            float x = side * (10.6f + static_cast<float>(column) * 2.7f);
            // The column nearest the track draws from a smaller range, so higher stacks tend to
            // stand behind it. In the height below, 1.3 is half a container and 0.3 the top of the
            // pavement.
            int stack = 1 + rng.Index(column == 0 ? 3 : 4);
            for (int level = 0; level < stack; ++level)
                Container(pen, p.buildings[rng.Index(6)],
                          {x, 1.3f + 0.3f + static_cast<float>(level) * 2.62f, z + 0.5f * clen}, clen, -side);
        }
        z += clen + rng.Range(0.8f, 3.0f);
    }
}

void Crane(ArtPen& pen, const ScenePalette& p, float side, float z, Color paint) {
    const float legX0 = side * 11.0f, legX1 = side * 18.0f, top = 17.0f;
    for (float x : {legX0, legX1})
        for (float dz : {-3.0f, 3.0f})
            pen.Box(paint, {x, 0.5f * top - 0.5f, z + dz}, {0.7f, top + 1.0f, 0.7f});
    for (float x : {legX0, legX1})
        pen.Box(paint, {x, top - 0.5f, z}, {0.8f, 0.8f, 6.8f});
    for (float dz : {-3.0f, 3.0f}) {
        pen.Box(paint, {0.5f * (legX0 + legX1), top, z + dz}, {7.8f, 0.9f, 0.8f});
        pen.Box(paint, {0.5f * (legX0 + legX1), 6.0f, z + dz}, {7.8f, 0.5f, 0.5f});
    }
    // The boom reaches out over the water, a counterweight and cab on the land side.
    pen.Box(paint, {side * 20.0f, top + 1.2f, z}, {28.0f, 1.0f, 1.4f});
    pen.Box(Shade(paint, 0.7f), {side * 19.5f, top + 2.4f, z}, {2.0f, 1.6f, 2.4f});
    pen.Box(p.trim, {side * 27.0f, top + 2.0f, z}, {3.0f, 2.4f, 3.0f});
    pen.Box(Color::Hex(0x2E2E2E), {side * 14.0f, top - 1.6f, z}, {0.1f, 3.0f, 0.1f});
}

// The hull goes from y -1.4 to 0.2 and so sits 0.5 deep in the water. Deck, cabin and the two
// cargo boxes are stacked from there, and x starts at 24 to stay clear of the crane's legs at 11
// and 18.
void Boat(ArtPen& pen, ArtRandom& rng, float side, float z) {
    const float x = side * rng.Range(24.0f, 34.0f);
    const Color hull = rng.Chance(0.5f) ? Color::Hex(0xC0392B) : Color::Hex(0x1F4E79);
    pen.Box(hull, {x, -0.6f, z}, {4.0f, 1.6f, 12.0f});
    pen.Box(Color::Hex(0xF4F1EA), {x, 0.35f, z}, {4.1f, 0.3f, 12.1f});
    pen.Box(Color::Hex(0xF4F1EA), {x, 1.6f, z + 3.0f}, {3.0f, 2.2f, 3.0f});
    pen.Box(Color::Hex(0x2E6F8E), {x, 2.0f, z + 1.45f}, {2.6f, 0.6f, 0.1f});
    for (int i = 0; i < 2; ++i)
        pen.Box(Color::Hex(0xE6A23C), {x, 1.2f, z - 3.0f + static_cast<float>(i) * 2.7f}, {2.4f, 1.4f, 2.5f});
}

void HarbourWaterSide(ArtPen& pen, ArtRandom& rng, const ScenePalette& p, float side, float length) {
    // The quay wall just past the pavement, the sea below and beyond it.
    pen.Box(Color::Hex(0x7E807C), {side * 10.75f, -0.5f, 0}, {0.5f, 1.6f, length});
    // The sea starts at x 10.75, in the middle of the quay wall, so no gap can show between them.
    // Its top is at -0.9; the crests sit just above that, or they would be hidden.
    pen.Box(Color::Hex(0x2E93C9), {side * 36.0f, -1.0f, 0}, {50.5f, 0.2f, length});
    // Light wave crests on the water, so it reads as sea and shows speed.
    for (float wz = -0.5f * length + 2.0f; wz < 0.5f * length; wz += 5.0f)
        pen.Box(Color::Hex(0x9ADAF2), {side * (13.0f + rng.Range(0.0f, 16.0f)), -0.88f, wz},
                {rng.Range(1.5f, 4.0f), 0.05f, 0.4f});
    for (float bz = -0.5f * length + 4.0f; bz < 0.5f * length; bz += 8.0f) {
        pen.Cylinder(Color::Hex(0x2B2B2B), {side * 10.0f, 0.55f, bz}, 0.25f, 0.5f, 8);
        pen.Cylinder(Color::Hex(0x2B2B2B), {side * 10.0f, 0.85f, bz}, 0.36f, 0.12f, 8);
    }
    // Crane and boat stay within 30% of the length from the middle, for example ±18 in a segment
    // of 60, which keeps the boat's 12 units inside the segment.
    if (rng.Chance(0.7f))
        Crane(pen, p, side, rng.Range(-0.3f * length, 0.3f * length),
              rng.Chance(0.5f) ? Color::Hex(0xE0502E) : Color::Hex(0xF2B632));
    if (rng.Chance(0.5f)) Boat(pen, rng, side, rng.Range(-0.3f * length, 0.3f * length));
}

}  // namespace

// The key holds the length in tenths, cut off rather than rounded, so 60.0 and 60.04 share one
// mesh. The scene is not in the key because it follows from the code.
MeshHandle GroundMesh(std::string_view code, float length) {
    const TrackScene scene = SceneOfCode(code);
    std::string key = "ground/" + std::string(code) + "/" + std::to_string(static_cast<int>(length * 10));
    // The builder captures this function's locals by reference, so it may only run before
    // CachedMesh returns. The same holds for the other three meshes.
    return CachedMesh(key, [&](MeshBuilder& b) {
        const ScenePalette& p = PaletteOf(scene);
        ArtPen pen(b);
        ArtRandom rng = ArtRandom::FromText(code, 17);
        // The buildings first: they stand on the pavement, which then fails the depth test under them.
        if (scene == TrackScene::harbour) {
            // The sea on the left, the container yard on the right.
            HarbourWaterSide(pen, rng, p, -1.0f, length);
            ContainerYard(pen, rng, p, 1.0f, length);
        } else {
            CitySide(pen, rng, p, -1.0f, length);
            CitySide(pen, rng, p, 1.0f, length);
        }
        LayTrackBed(pen, p, length, scene == TrackScene::harbour);
    });
}

// The face factor is 0.5 toward the track: pillars then stand 0.3 out from the wall and the bands
// less than 0.1, so the pillars interrupt them. Pillars come every 5 units with one on each end
// when the length is a multiple of 5; the 0.01 in the loop keeps the last one despite rounding.
MeshHandle WallMesh(float length, bool left, TrackScene scene) {
    std::string key = "wall/" + std::to_string(static_cast<int>(length * 10)) + (left ? "L" : "R") +
                      std::to_string(static_cast<int>(scene));
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        const Color concrete = scene == TrackScene::harbour ? Color::Hex(0x8D949A) : Color::Hex(0xB7A48E);
        const float face = left ? 0.5f : -0.5f;  // toward the track
        pen.Box(concrete, {0, 4.0f, 0}, {1.0f, 8.0f, length});
        pen.Box(Shade(concrete, 0.75f), {0, 8.2f, 0}, {1.4f, 0.4f, length});
        // Panels between pillars, a coloured band at eye height.
        for (float z = -0.5f * length; z <= 0.5f * length + 0.01f; z += 5.0f)
            pen.Box(Shade(concrete, 0.85f), {face * 1.2f, 4.0f, z}, {0.4f, 8.0f, 0.8f});
        pen.Box(scene == TrackScene::harbour ? Color::Hex(0xF2C230) : Color::Hex(0x4E9FA8),
                {face * 1.05f, 2.2f, 0}, {0.12f, 0.8f, length});
        pen.Box(Color::Hex(0xFFF0B0), {face * 1.05f, 6.8f, 0}, {0.12f, 0.25f, length});
    });
}

MeshHandle RoofMesh(float length, float height, TrackScene scene) {
    std::string key = "roof/" + std::to_string(static_cast<int>(length * 10)) + "/" +
                      std::to_string(static_cast<int>(height * 10)) + std::to_string(static_cast<int>(scene));
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        const Color deck = scene == TrackScene::harbour ? Color::Hex(0x7C8389) : Color::Hex(0xA8927C);
        pen.Box(deck, {0, 0, 0}, {19.0f, 1.0f, length});
        // The layers below step downward so that each shows from the track: the deck ends at -0.5,
        // this darker ceiling at -0.6 and the light strips at -0.65.
        pen.Box(Shade(deck, 0.7f), {0, -0.55f, 0}, {17.0f, 0.1f, length - 0.4f});
        // A lit strip above each lane, and a facade with the bridge's edge beam on the near end.
        for (float x : kLaneX)
            pen.Box(Color::Hex(0xFFF3C4), {x, -0.62f, 0}, {0.5f, 0.06f, length - 1.0f});
        pen.Box(Shade(deck, 0.85f), {0, 1.0f, -0.5f * length + 0.4f}, {19.4f, 1.2f, 0.8f});
        pen.Box(Color::Hex(0xD9493A), {0, 0.2f, -0.5f * length - 0.02f}, {19.0f, 0.35f, 0.06f});
        // The pillars hang from the object's centre down to the ground, so a height of 8.5 gives
        // boxes from 0 to -8.5. The lower limit keeps them solid if the height is zero or
        // negative.
        const float reach = std::max(0.5f, height);
        for (float side : {-1.0f, 1.0f})
            for (float z : {-0.5f * length + 0.8f, 0.5f * length - 0.8f})
                pen.Box(Shade(deck, 0.8f), {side * 9.6f, -0.5f * reach, z}, {1.2f, reach, 1.2f});
    });
}

MeshHandle PlatformMesh(float length, bool sinks, int side) {
    std::string key = "platform/" + std::to_string(static_cast<int>(length * 10)) + (sinks ? "s" : "f") +
                      std::to_string(side);
    return CachedMesh(key, [&](MeshBuilder& b) {
        ArtPen pen(b);
        const ScenePalette& p = PaletteOf(TrackScene::skyway);
        const Color top = sinks ? Color::Hex(0xFFD9B8) : p.ground;
        const Color edge = sinks ? p.kerbStripe : p.kerb;
        pen.Box(Shade(p.bed, 0.9f), {0, -0.55f, 0}, {4.5f, 1.1f, length});
        pen.Box(top, {0, -0.05f, 0}, {4.5f, 0.1f, length});
        for (float x : {-2.2f, 2.2f})
            pen.Box(edge, {x, 0.05f, 0}, {0.25f, 0.2f, length});
        // Tiles across the road every two units; sinking roads show cracks between loose tiles.
        const int tiles = std::max(1, static_cast<int>(length / 2.0f));
        // Starting at 1 draws only the joints between tiles and none on the slab's ends: 20 units
        // make 10 tiles and 9 lines.
        for (int i = 1; i < tiles; ++i) {
            float z = -0.5f * length + static_cast<float>(i) * (length / static_cast<float>(tiles));
            pen.Box(sinks ? Shade(p.bed, 0.7f) : Shade(top, 0.9f), {0, 0.005f, z},
                    {4.1f, 0.02f, sinks ? 0.22f : 0.12f});
        }
        for (float z = -0.5f * length + 1.0f; z < 0.5f * length - 0.5f; z += 4.0f)
            pen.Box(Color::Hex(0xFFC65C), {0, 0.01f, z + 1.0f}, {0.3f, 0.02f, 2.0f});
        // Struts under the road into a bed of cloud.
        const Color cloud = Color::Hex(0xFFFFFF), cloudShade = Color::Hex(0xF1E4F0);
        // Seeding from the key gives slabs with equal inputs the same clouds, and changing the
        // key's text rearranges them.
        ArtRandom rng = ArtRandom::FromText(key, 5);
        // The struts end at y -5, inside a cloud centred at -5.5 with a radius of 2 or more, so
        // their feet stay hidden.
        for (float z = -0.5f * length + 3.0f; z < 0.5f * length; z += 10.0f) {
            pen.Box(Shade(p.bed, 0.8f), {0, -3.0f, z}, {0.8f, 4.0f, 0.8f});
            pen.Sphere(rng.Chance(0.5f) ? cloud : cloudShade, {rng.Range(-1.0f, 1.0f), -5.5f, z},
                       rng.Range(2.0f, 3.0f), 1);
        }
        // A side of 0 skips the extra clouds. Even the inner puff keeps off the road: 9 - 1.4 ×
        // 3.5 = 4.1 at worst, against the slab's edge at 2.25.
        if (side != 0) {
            const float s = static_cast<float>(side);
            for (float z = -0.5f * length + 4.0f; z < 0.5f * length; z += rng.Range(7.0f, 12.0f)) {
                Vec3 c{s * rng.Range(9.0f, 15.0f), rng.Range(-7.0f, -3.0f), z};
                float r = rng.Range(2.0f, 3.5f);
                pen.Sphere(cloud, c, r, 1);
                pen.Sphere(cloudShade, c + Vec3(s * r * 0.9f, -0.4f, 0.8f), r * 0.8f, 1);
                pen.Sphere(cloud, c + Vec3(-s * r * 0.7f, 0.2f, -0.9f), r * 0.7f, 1);
            }
        }
    });
}

}  // namespace qr::art
