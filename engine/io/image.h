// Decoded pictures and the PNG/JPEG codecs: avatars from the web, the live race picture, screenshots.
// Every decoder treats its input as untrusted: bad data is an error value, sizes are checked before
// allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/result.h"

namespace qr {

// 8-bit RGB (3 channels) or RGBA (4 channels), rows packed, top row first.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;  // width * height * channels bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    std::size_t RowBytes() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    }
    // Well formed: positive size, 3 or 4 channels, and exactly the pixel bytes that implies.
    bool Valid() const;
    const std::uint8_t* Pixel(int x, int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * RowBytes() +
               static_cast<std::size_t>(x) * channels;
    }
};

// What a decoder accepts; checked against the header before any pixel memory is allocated.
struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::size_t maxBytes = std::size_t{64} << 20;  // decoded size: width * height * channels

    // Ok when a picture of this size may be decoded; otherwise the reason.
    Status Allows(std::int64_t width, std::int64_t height, int channels) const;
};

// PNG of any colour type and bit depth: grey and palette become RGB, anything with alpha or a transparent
// colour becomes RGBA; 16-bit samples are reduced to 8.
Result<Image> DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
// Baseline or progressive JPEG, colour or grey; always decoded to RGB. CMYK files are refused.
Result<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
// Picks the decoder from the file signature.
Result<Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

// Encodes RGB or RGBA (alpha is dropped); quality 1..100 (clamped). 75 is the usual default.
Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality = 75);
// Encodes RGB or RGBA losslessly.
Result<std::vector<std::uint8_t>> EncodePng(const Image& image);

// The part of `image` inside the rectangle (x, y, width, height), in top-row-first coordinates. The
// rectangle is clipped to the picture; an error when nothing of it lies inside or the image is not Valid().
Result<Image> Crop(const Image& image, int x, int y, int width, int height);
// The region of at most width x height pixels anchored at the bottom-left corner, the corner that
// bottom-up texture coordinates start from. A smaller picture is returned whole.
Result<Image> CropFromBottomLeft(const Image& image, int width, int height);

}  // namespace qr
