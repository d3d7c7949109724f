/*
 * Holds a picture's pixels in memory as RGBA8 under a unique id, with a version that rises on each
 * accepted picture, and clamps the size of render targets.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

namespace qr {

namespace {
std::atomic<std::uint32_t> nextTextureId{1};
}

Texture::Texture() : id_(nextTextureId.fetch_add(1)) {}

std::shared_ptr<Texture> Texture::FromImage(const Image& image) {
    auto texture = std::make_shared<Texture>();
    if (!texture->SetImage(image)) {
        Image white{1, 1, 4, {255, 255, 255, 255}};
        texture->SetImage(white);
    }
    return texture;
}

bool Texture::SetImage(const Image& image) {
    // Returning before any member is touched keeps the old picture, size and version whole.
    if (!image.Valid()) return false;
    width_ = image.width;
    height_ = image.height;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.resize(count * 4);
    if (image.channels == 4) {
        std::copy(image.pixels.begin(), image.pixels.end(), pixels_.begin());
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // Pixel i moves from byte i * 3 to byte i * 4: pixel 2 goes from bytes 6-8 to bytes
            // 8-10, with its alpha at 11.
            pixels_[i * 4 + 0] = image.pixels[i * 3 + 0];
            pixels_[i * 4 + 1] = image.pixels[i * 3 + 1];
            pixels_[i * 4 + 2] = image.pixels[i * 3 + 2];
            pixels_[i * 4 + 3] = 255;
        }
    }
    ++version_;
    return true;
}

RenderTexture::RenderTexture(int width, int height) {
    width_ = std::clamp(width, 1, 4096);
    height_ = std::clamp(height, 1, 4096);
}

}  // namespace qr
