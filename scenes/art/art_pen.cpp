/*
 * Builds coloured shapes into a shared MeshBuilder, placed relative to the pen. Each shape sets
 * the builder's matrix and colour before adding faces, so it doesn't rely on what an earlier shape
 * or another pen on the same builder left there. Solid primitives are built around the origin and
 * moved by the matrix, while panels and prisms reset the matrix to the pen's base and compute
 * their corners in pen coordinates. Rings are made of boxes and stars of prisms, and the returned
 * pen lets calls be chained.
 */
#include "scenes/art/art_pen.h"

#include <cmath>

namespace qr::art {

ArtPen& ArtPen::Box(Color c, Vec3 center, Vec3 size, Quat rotation) {
    Place(center, rotation);
    b_.SetColor(c).AddBox(size);
    return *this;
}

ArtPen& ArtPen::Bevel(Color c, Vec3 center, Vec3 size, float bevel, Quat rotation) {
    Place(center, rotation);
    b_.SetColor(c).AddBevelBox(size, bevel);
    return *this;
}

ArtPen& ArtPen::Cylinder(Color c, Vec3 center, float radius, float height, int segments, Quat rotation,
                         bool smooth) {
    Place(center, rotation);
    b_.SetColor(c).AddCylinder(radius, height, segments, true, smooth);
    return *this;
}

ArtPen& ArtPen::Cone(Color c, Vec3 center, float radius, float height, int segments, Quat rotation) {
    Place(center, rotation);
    b_.SetColor(c).AddCone(radius, height, segments, true);
    return *this;
}

ArtPen& ArtPen::Sphere(Color c, Vec3 center, float radius, int subdivisions) {
    Place(center, Quat::Identity());
    b_.SetColor(c).AddIcosphere(radius, subdivisions);
    return *this;
}

ArtPen& ArtPen::Panel(Color c, Vec3 center, Vec3 across, float width, float height, Vec3 normal) {
    Place(Vec3::Zero(), Quat::Identity());
    b_.SetColor(c);
    // The height runs along the pen's y whatever the normal is, and across must have length 1 for
    // width to be in pen units.
    const Vec3 h = across * (0.5f * width), v{0, 0.5f * height, 0};
    const Vec3 a = center - h - v, b = center + h - v, d = center + h + v, e = center - h + v;
    b_.AddTriangle(a, b, d, normal);
    b_.AddTriangle(a, d, e, normal);
    return *this;
}

ArtPen& ArtPen::Ring(Color c, Vec3 center, float radius, float band, float depth, int segments, float fromDeg,
                     float toDeg) {
    const float span = (toDeg - fromDeg) * kDeg2Rad;
    const float step = span / static_cast<float>(segments);
    // Each piece is a little longer than its chord so neighbours overlap and no gap shows at the joints.
    const float piece = 2.0f * radius * std::tan(0.5f * std::fabs(step)) + band * 0.35f;
    for (int i = 0; i < segments; ++i) {
        // The half step aims at the middle of each piece: four pieces over a full circle sit at
        // 45, 135, 225 and 315 degrees.
        float a = fromDeg * kDeg2Rad + step * (static_cast<float>(i) + 0.5f);
        Vec3 p = center + Vec3(std::cos(a) * radius, std::sin(a) * radius, 0);
        // The extra 90 degrees lays the box's long side along the tangent; at angle 0 it points up
        // y.
        Quat turn = Quat::AngleAxis(a * kRad2Deg + 90.0f, Vec3::Forward());
        Box(c, p, {piece, band, depth}, turn);
    }
    return *this;
}

ArtPen& ArtPen::Prism(Color c, const Vec2* outline, int count, float zNear, float zFar) {
    Place(Vec3::Zero(), Quat::Identity());
    b_.SetColor(c);
    Vec2 mid{0, 0};
    for (int i = 0; i < count; ++i)
        mid = {mid.x + outline[i].x, mid.y + outline[i].y};
    // The mean of the corners lies inside a convex outline, which is what lets the caps fan out
    // from it.
    mid = {mid.x / static_cast<float>(count), mid.y / static_cast<float>(count)};
    for (int i = 0; i < count; ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % count];
        // Caps: a fan around the middle, facing -z (near) and +z (far).
        b_.AddTriangle({mid.x, mid.y, zNear}, {p.x, p.y, zNear}, {q.x, q.y, zNear}, Vec3::Back());
        b_.AddTriangle({mid.x, mid.y, zFar}, {q.x, q.y, zFar}, {p.x, p.y, zFar}, Vec3::Forward());
        Vec3 side = Vec3(q.y - p.y, p.x - q.x, 0);  // outward for a counter-clockwise outline
        float len = side.Magnitude();
        // Two equal neighbouring points give no side direction, so the wall is skipped before the
        // division by its length.
        if (len <= 1e-6f) continue;
        side = side * (1.0f / len);
        Vec3 a{p.x, p.y, zNear}, bq{q.x, q.y, zNear}, cq{q.x, q.y, zFar}, d{p.x, p.y, zFar};
        b_.AddTriangle(a, bq, cq, side);
        b_.AddTriangle(a, cq, d, side);
    }
    return *this;
}

ArtPen& ArtPen::Star(Color c, Vec3 center, float outer, float inner, float depth) {
    // Five convex kites (tip, two inner corners, centre) make the star without a concave outline.
    for (int i = 0; i < 5; ++i) {
        // The first tip points straight up at 90 degrees and the others follow every 72; its inner
        // corners are 36 to each side, at 54 and 126.
        float tip = kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        float left = tip + kPi / 5.0f, right = tip - kPi / 5.0f;
        // Centre, right, tip, left runs counter-clockwise, as Prism needs for its walls to face
        // outward.
        Vec2 kite[4] = {{center.x, center.y},
                        {center.x + std::cos(right) * inner, center.y + std::sin(right) * inner},
                        {center.x + std::cos(tip) * outer, center.y + std::sin(tip) * outer},
                        {center.x + std::cos(left) * inner, center.y + std::sin(left) * inner}};
        Prism(c, kite, 4, center.z - 0.5f * depth, center.z + 0.5f * depth);
    }
    return *this;
}

}  // namespace qr::art
