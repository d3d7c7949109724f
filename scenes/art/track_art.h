// The process-wide cache of the track's procedural art: every mesh and material is built once, on first
// use, and shared by every segment instance that shows it, so the renderer batches all copies of a prop
// into one instanced draw. Keys name the prop and the parameters its shape depends on.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace qr::art {

// Lit flat shading with vertex colours: almost everything.
const MaterialHandle& LitMaterial();
// Unlit vertex colours: lamps, headlights, glowing edges, things that must read bright in any light.
const MaterialHandle& GlowMaterial();

// The mesh cached under `key`, built by `build` the first time it is asked for.
MeshHandle CachedMesh(std::string_view key, const std::function<void(MeshBuilder&)>& build);
// Meshes built so far (for tests and the screenshot tool's report).
std::size_t CachedMeshCount();

}  // namespace qr::art
