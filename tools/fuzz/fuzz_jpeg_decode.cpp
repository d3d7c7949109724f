// libFuzzer target: the JPEG decoder on arbitrary bytes, then crop and re-encode whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/io/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller than the game's limits so huge-but-valid pictures do not slow every run.
    const qr::ImageLimits limits{1024, 1024, std::size_t{4} << 20};
    auto decoded = qr::DecodeJpeg(std::span(data, size), limits);
    if (!decoded) return 0;
    const qr::Image& image = decoded.Value();
    if (!image.Valid() || image.channels != 3 || image.width > limits.maxWidth) std::abort();
    auto corner = qr::CropFromBottomLeft(image, 60, 80);
    if (!corner || !corner->Valid()) std::abort();
    auto again = qr::EncodeJpeg(corner.Value());
    if (!again) std::abort();
    auto back = qr::DecodeJpeg(again.Value());
    if (!back || back->width != corner->width || back->height != corner->height) std::abort();
    return 0;
}
