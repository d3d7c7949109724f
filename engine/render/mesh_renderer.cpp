/*
 * Keeps the component on the render system's draw list while enabled; OnDisable tolerates a
 * missing system.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_system.h"

namespace qr {

void MeshRenderer::OnEnable() {
    world().System<RenderSystem>().Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace qr
