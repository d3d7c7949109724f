// Mesh: triangle geometry built in code (positions, normals, vertex colours, optional UVs, indices).
// Meshes are shared by handle; renderers batch by mesh identity, so share one mesh between many objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace qr {

// Axis-aligned bounds in the mesh's own space, with the sphere around them used for culling.
struct MeshBounds {
    Vec3 min;
    Vec3 max;
    Vec3 Center() const { return (min + max) * 0.5f; }
    float Radius() const { return (max - min).Magnitude() * 0.5f; }
};

// enable_shared_from_this lets a backend hold a weak reference and free the GPU copy when the mesh goes.
class Mesh : public std::enable_shared_from_this<Mesh> {
  public:
    Mesh();
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

    // The vertex streams: positions and normals always, colours per vertex (white when empty), UVs optional.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Call after editing the streams: recomputes the bounds and tells the GPU copy to reload.
    void MarkChanged();
    // Streams agree in length, every index is in range and the index count is a multiple of 3.
    bool Valid() const;

    std::uint32_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    const MeshBounds& bounds() const { return bounds_; }
    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

  private:
    std::uint32_t id_;
    std::uint32_t version_ = 0;
    MeshBounds bounds_;
};

using MeshHandle = std::shared_ptr<Mesh>;

}  // namespace qr
