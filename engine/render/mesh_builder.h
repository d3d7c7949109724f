// MeshBuilder: procedural art from primitives. Each added part takes the builder's current placement and
// colour, so a character part or a whole prop is a list of boxes, bevelled boxes, cylinders and cones
// merged into one mesh (one mesh = one batch).
//
// Front faces: the renderer culls back faces. In this left-handed space a front face's corners run
// counter-clockwise as seen from outside, so Cross(b - a, c - a) points into the solid. The builder
// orients every triangle from its intended normal, so callers never think about winding.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace qr {

class MeshBuilder {
  public:
    MeshBuilder();

    // Placement of the parts added next (default: identity).
    MeshBuilder& SetMatrix(const Mat4& transform);
    MeshBuilder& SetTransform(Vec3 position, Quat rotation = Quat::Identity(), Vec3 scale = Vec3::One());
    MeshBuilder& ResetTransform() { return SetMatrix(Mat4::Identity()); }
    // Vertex colour of the parts added next (default: white).
    MeshBuilder& SetColor(Color color);

    // A box of `size` centred on `center`: 24 vertices, 12 triangles, flat faces.
    MeshBuilder& AddBox(Vec3 size, Vec3 center = Vec3::Zero());
    // A box with chamfered edges and corners (`bevel` is clamped to just under half the smallest side).
    MeshBuilder& AddBevelBox(Vec3 size, float bevel, Vec3 center = Vec3::Zero());
    // An upright cylinder (axis +y) centred on the origin. Smooth sides unless `smooth` is false.
    MeshBuilder& AddCylinder(float radius, float height, int segments = 12, bool caps = true,
                             bool smooth = true);
    // An upright cone: base circle at y = -height/2, apex at +height/2, flat-shaded sides.
    MeshBuilder& AddCone(float radius, float height, int segments = 12, bool cap = true);
    // A smooth latitude/longitude sphere.
    MeshBuilder& AddSphere(float radius, int segments = 16, int rings = 8);
    // A faceted icosahedron, each triangle split in four `subdivisions` times (0..4) and pushed onto the
    // sphere.
    MeshBuilder& AddIcosphere(float radius, int subdivisions = 1);
    // A quad of `size` in the xy plane facing -z (toward a camera looking along +z), UVs 0..1 from bottom
    // left.
    MeshBuilder& AddQuad(Vec2 size);
    // A flat disc in the xz plane facing +y whose alpha fades from 1 inside (1 - softness) × radius to 0 at
    // the rim: the soft blob under a character.
    MeshBuilder& AddSoftDisc(float radius, float softness = 0.5f, int segments = 20);
    // Appends another mesh under the current placement, its colours multiplied by the current colour.
    MeshBuilder& Merge(const Mesh& mesh);

    // A triangle whose front faces `normal` (flat), with the current placement and colour.
    MeshBuilder& AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal);

    std::size_t VertexCount() const { return mesh_.positions.size(); }
    std::size_t TriangleCount() const { return mesh_.indices.size() / 3; }
    // The mesh built so far (the builder keeps its contents and can go on).
    MeshHandle Build() const;
    void Clear();

  private:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
        float alpha = 1.0f;
    };
    // Adds a convex face (3 or 4 corners in order around it), oriented to face `normal` (local space).
    void AddFace(const Vertex* corners, int count, Vec3 normal);
    std::uint32_t Emit(const Vertex& v);
    Vec3 Point(Vec3 p) const { return transform_.MultiplyPoint(p); }
    Vec3 Normal(Vec3 n) const;

    Mesh mesh_;
    Mat4 transform_;
    Mat4 normalMatrix_;  // inverse transpose of transform_, kept in m[][] as the inverse (see Normal)
    Color color_ = Color::White();
};

}  // namespace qr
