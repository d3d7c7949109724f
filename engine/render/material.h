// Material: how a mesh's surface looks (colour, opacity, lit or unlit flat shading, whether the world bend
// and the fog apply, an optional texture). Shared by handle; renderers batch by material identity, and a
// change to a shared material shows on every object that uses it at the next frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace qr {

enum class Shading : std::uint8_t {
    Unlit,  // colour as it is (vertex colour × material colour × texture)
    Lit,    // ambient + one directional light on the face normal
};

class Material {
  public:
    Material();
    static std::shared_ptr<Material> Create(Color color = Color::White(), Shading shading = Shading::Lit) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->shading = shading;
        return m;
    }

    Color color = Color::White();  // multiplies vertex colours; its alpha counts when transparent
    Shading shading = Shading::Lit;
    bool transparent = false;  // drawn after opaque geometry, back to front, blended, no depth write
    bool receivesBend = true;  // the world bend moves its vertices (off for the UI and backdrops)
    bool receivesFog = true;
    bool doubleSided = false;  // draw back faces too (quads seen from both sides)
    TextureHandle texture;     // sampled with the mesh's UVs when set
    // Order among transparent materials at equal depth, and the tie-break among opaque ones.
    int renderQueue = 0;

    std::uint32_t id() const { return id_; }

  private:
    std::uint32_t id_;
};

using MaterialHandle = std::shared_ptr<Material>;

}  // namespace qr
