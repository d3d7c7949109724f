/*
 * Checks pictures and their sizes, picks a decoder from the leading bytes, and cuts out
 * rectangles. DecodeImage only chooses; the chosen codec gets the same bytes and limits. Crop
 * relies on Valid() before it computes any pixel address, because that check ties the buffer's
 * length to the dimensions. CropFromBottomLeft just works out a rectangle and leaves clipping and
 * copying to Crop.
 */
#include "engine/io/image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace qr {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xff, 0xd8, 0xff};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
    // The length test comes first, so shorter input is a mismatch and is not read past its end.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

bool Image::Valid() const {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    // The sides are known to be positive here; a negative one would turn into a huge size_t. A 2x2
    // RGB picture needs exactly 12 bytes, and a longer buffer is refused just like a shorter one.
    return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
}

// Takes 64-bit sides so that an unsigned 32-bit size from a file header cannot turn negative on
// the way in.
Status ImageLimits::Allows(std::int64_t width, std::int64_t height, int channels) const {
    if (width <= 0 || height <= 0) return Status::Failure("image has no pixels");
    if (width > maxWidth || height > maxHeight)
        return Status::Failure("image of " + std::to_string(width) + "x" + std::to_string(height) +
                               " is larger than the limit of " + std::to_string(maxWidth) + "x" +
                               std::to_string(maxHeight));
    // Both sides are at most INT_MAX here, so their product fits in 64 bits; dividing avoids overflowing it.
    if (channels <= 0) return Status::Failure("image has no channels");
    auto pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // With the default 64 MiB and 4 channels the bound is 67108864 / 4 = 16777216 pixels, exactly
    // 4096x4096, so that picture still passes.
    if (pixelCount > maxBytes / static_cast<std::uint64_t>(channels))
        return Status::Failure("image of " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                               std::to_string(channels) + " bytes is larger than the limit of " +
                               std::to_string(maxBytes));
    return {};
}

Result<Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (StartsWith(bytes, kPngSignature)) return DecodePng(bytes, limits);
    if (StartsWith(bytes, kJpegSignature)) return DecodeJpeg(bytes, limits);
    // Empty input matches neither signature, so it gets here and has its own message.
    if (bytes.empty()) return Result<Image>::Failure("no image data");
    return Result<Image>::Failure("not a PNG or JPEG image");
}

Result<Image> Crop(const Image& image, int x, int y, int width, int height) {
    if (!image.Valid()) return Result<Image>::Failure("crop of an invalid image");
    // 64-bit so x + width cannot overflow.
    std::int64_t left = std::max<std::int64_t>(x, 0);
    std::int64_t top = std::max<std::int64_t>(y, 0);
    // Clipping shortens the rectangle and does not shift it: x = -2 and width 5 on a picture 10
    // wide give left 0 and right 3, so three columns.
    std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, image.width);
    std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, image.height);
    if (width <= 0 || height <= 0 || right <= left || bottom <= top)
        return Result<Image>::Failure("crop rectangle lies outside the image");

    Image out;
    // The casts lose nothing: after clipping, both edges lie between 0 and the picture's own int
    // size.
    out.width = static_cast<int>(right - left);
    out.height = static_cast<int>(bottom - top);
    out.channels = image.channels;
    // RowBytes() reads width and channels, so both must be set before this.
    out.pixels.resize(out.RowBytes() * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        const std::uint8_t* source = image.Pixel(static_cast<int>(left), static_cast<int>(top) + row);
        // Copied row by row because source rows are image.RowBytes() apart, while the result's
        // narrower rows are packed.
        std::memcpy(out.pixels.data() + row * out.RowBytes(), source, out.RowBytes());
    }
    return out;
}

Result<Image> CropFromBottomLeft(const Image& image, int width, int height) {
    if (!image.Valid()) return Result<Image>::Failure("crop of an invalid image");
    int cropWidth = std::min(width, image.width);
    int cropHeight = std::min(height, image.height);
    // Rows count from the top, so the bottom strip starts at height - cropHeight: 30 rows of a
    // picture 100 high start at row 70. A zero width or height is left for Crop to refuse.
    return Crop(image, 0, image.height - cropHeight, cropWidth, cropHeight);
}

}  // namespace qr
