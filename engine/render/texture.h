// Textures a material can sample: pictures made in code or decoded (RGBA8), and render textures that a
// camera draws into and that can be read back to RGBA8 (the race's live picture).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/io/image.h"

namespace qr {

enum class TextureFilter { Linear, Nearest };

class Texture : public std::enable_shared_from_this<Texture> {
  public:
    Texture();
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A picture texture from an RGB or RGBA image (stored as RGBA8); an invalid image gives a 1x1 white one.
    static std::shared_ptr<Texture> FromImage(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    // RGBA8, top row first; empty for render textures.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces the picture (for example a newly decoded frame); an invalid image is ignored (returns false).
    bool SetImage(const Image& image);
    virtual bool isRenderTarget() const { return false; }

    TextureFilter filter = TextureFilter::Linear;

  protected:
    int width_ = 0;
    int height_ = 0;

  private:
    std::uint32_t id_;
    std::uint32_t version_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// A colour + depth target of a fixed size. Sizes are clamped to 1..4096.
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height);
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }
    bool isRenderTarget() const override { return true; }
};

using TextureHandle = std::shared_ptr<Texture>;
using RenderTextureHandle = std::shared_ptr<RenderTexture>;

}  // namespace qr
