/*
 * Keeps one map of meshes, filled on demand by CachedMesh and never emptied, next to two white
 * materials that differ only in shading.
 */
#include "scenes/art/track_art.h"

#include <map>
#include <string>

namespace qr::art {

namespace {

std::map<std::string, MeshHandle, std::less<>>& Cache() {
    static std::map<std::string, MeshHandle, std::less<>> cache;
    return cache;
}

}  // namespace

const MaterialHandle& LitMaterial() {
    static const MaterialHandle material = Material::Create(Color::White(), Shading::Lit);
    return material;
}

const MaterialHandle& GlowMaterial() {
    static const MaterialHandle material = Material::Create(Color::White(), Shading::Unlit);
    return material;
}

// The key alone decides a hit: `build` is then not called, so two shapes sharing a key would both
// show whichever was asked for first.
MeshHandle CachedMesh(std::string_view key, const std::function<void(MeshBuilder&)>& build) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    MeshBuilder builder;
    build(builder);
    MeshHandle mesh = builder.Build();
    cache.emplace(std::string(key), mesh);
    return mesh;
}

std::size_t CachedMeshCount() {
    return Cache().size();
}

}  // namespace qr::art
