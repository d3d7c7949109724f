/*
 * Numbers meshes, keeps their bounds and version in step with edited streams, and checks that the
 * streams fit together.
 */
#include "engine/render/mesh.h"

#include <atomic>

namespace qr {

namespace {
std::atomic<std::uint32_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::MarkChanged() {
    ++version_;
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out: x values 3 and 5 give
    // bounds 3..5, not 0..5.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    bounds_ = {lo, hi};
}

bool Mesh::Valid() const {
    const std::size_t n = positions.size();
    if (n == 0 || normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

}  // namespace qr
