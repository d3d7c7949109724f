// BlobShadow: a dark soft disc laid flat under its object at a ground height, the cheap shadow of a
// character. The owner sets `groundHeight` (for example from a ray cast down each frame) and `visible`;
// the disc follows the object's x and z and shrinks and fades as the object rises above the ground.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace qr {

class BlobShadow : public Component {
  public:
    float groundHeight = 0.0f;
    bool visible = true;
    float radius = 0.6f;
    float opacity = 0.45f;
    float lift = 0.1f;        // above the ground, so the disc never fights the surface
    float fadeHeight = 6.0f;  // height above the ground at which the shadow has faded out
    Vec3 offset;              // from the object's position, in world units (x and z)
    MaterialHandle material;  // null: the shared dark blob material

    // The disc every shadow draws (radius 1, soft rim) and the shared material; one batch for all shadows.
    static const MeshHandle& DiscMesh();
    static const MaterialHandle& DefaultMaterial();

    // Where the disc is drawn and how big and dark: false when nothing is drawn this frame.
    bool Placement(Vec3& position, float& scale, float& alpha) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

}  // namespace qr
