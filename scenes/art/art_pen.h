// ArtPen: a MeshBuilder with a nested placement, so a prop is written as parts relative to the prop
// (and a prop placed inside a segment is written relative to its spot) without hand-multiplying matrices.
#pragma once

#include "engine/core/math.h"
#include "engine/render/mesh_builder.h"

namespace qr::art {

class ArtPen {
  public:
    explicit ArtPen(MeshBuilder& builder, const Mat4& base = Mat4::Identity()) : b_(builder), base_(base) {}

    // A pen whose parts sit inside this one's placement, moved, turned and scaled.
    ArtPen At(Vec3 offset, Quat rotation = Quat::Identity(), Vec3 scale = Vec3::One()) const {
        return ArtPen(b_, base_ * Mat4::TRS(offset, rotation, scale));
    }

    ArtPen& Box(Color c, Vec3 center, Vec3 size, Quat rotation = Quat::Identity());
    ArtPen& Bevel(Color c, Vec3 center, Vec3 size, float bevel, Quat rotation = Quat::Identity());
    // Upright (axis +y) unless turned; faceted sides read better flat-shaded.
    ArtPen& Cylinder(Color c, Vec3 center, float radius, float height, int segments = 12,
                     Quat rotation = Quat::Identity(), bool smooth = false);
    ArtPen& Cone(Color c, Vec3 center, float radius, float height, int segments = 12,
                 Quat rotation = Quat::Identity());
    ArtPen& Sphere(Color c, Vec3 center, float radius, int subdivisions = 1);
    // A flat rectangle facing `normal`, `width` along `across` and `height` up: two triangles where a thin
    // box on a wall (a window pane) would add only faces no one sees.
    ArtPen& Panel(Color c, Vec3 center, Vec3 across, float width, float height, Vec3 normal);
    // A ring of boxes in the pen's xy plane (a hoop facing -z): radius to the middle of the band.
    ArtPen& Ring(Color c, Vec3 center, float radius, float band, float depth, int segments = 16,
                 float fromDeg = 0.0f, float toDeg = 360.0f);
    // A prism whose cross-section (in the xy plane, counter-clockwise, convex) is extruded along z.
    ArtPen& Prism(Color c, const Vec2* outline, int count, float zNear, float zFar);
    // A five-pointed star prism in the xy plane, `depth` thick.
    ArtPen& Star(Color c, Vec3 center, float outer, float inner, float depth);

    MeshBuilder& builder() { return b_; }

  private:
    void Place(Vec3 center, Quat rotation) { b_.SetMatrix(base_ * Mat4::TRS(center, rotation, Vec3::One())); }
    MeshBuilder& b_;
    Mat4 base_;
};

// Shades of a colour for the faces and trims of one part.
inline Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

}  // namespace qr::art
