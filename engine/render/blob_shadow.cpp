/*
 * Works out where and how strongly a blob shadow is drawn, and enters the component in the render
 * system while it is enabled. The disc mesh and the default material are built once, on first use,
 * and then shared.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_system.h"

namespace qr {

const MeshHandle& BlobShadow::DiscMesh() {
    static const MeshHandle mesh = MeshBuilder().AddSoftDisc(1.0f, 0.6f, 20).Build();
    return mesh;
}

const MaterialHandle& BlobShadow::DefaultMaterial() {
    static const MaterialHandle material = [] {
        auto m = Material::Create(Color(0.05f, 0.05f, 0.08f, 1.0f), Shading::Unlit);
        m->transparent = true;
        m->receivesFog = true;
        m->receivesBend = true;
        return m;
    }();
    return material;
}

bool BlobShadow::Placement(Vec3& position, float& scale, float& alpha) const {
    if (!visible) return false;
    Vec3 p = transform()->position() + Vec3(offset.x, 0, offset.z);
    // An object below the ground counts as standing on it, so the fade never exceeds 1.
    float height = std::max(0.0f, p.y - groundHeight);
    // With fadeHeight 6, a height of 3 gives fade 0.5; opacity 0.45 then becomes alpha 0.225 and
    // radius 0.6 a scale of 0.48.
    float fade = fadeHeight > 0 ? std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    alpha = std::clamp(opacity, 0.0f, 1.0f) * fade;
    if (alpha <= 0.0f || radius <= 0.0f) return false;
    // Higher up the blob shrinks toward 60% of its size as it fades, which reads as height above the ground.
    scale = radius * (0.6f + 0.4f * fade);
    position = {p.x, groundHeight + lift, p.z};
    return true;
}

void BlobShadow::OnEnable() {
    world().System<RenderSystem>().Add(this);
}

void BlobShadow::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace qr
