// MeshRenderer: draws its object's mesh with a material at the object's world placement. Drawn while the
// component is enabled and its object active; the object's layer decides which cameras see it.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace qr {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshHandle mesh_, MaterialHandle material_)
        : mesh(std::move(mesh_)), material(std::move(material_)) {}

    MeshHandle mesh;
    MaterialHandle material;
    // Multiplies the material colour for this object only, without breaking its batch.
    Color tint = Color::White();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

}  // namespace qr
