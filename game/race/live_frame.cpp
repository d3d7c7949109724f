/*
 * Turns live pictures into JPEG bytes and back at a size the caller fixes. Encoding crops or pads
 * the view to that size and decoding accepts no other, so both ends have to use the same width and
 * height. Bad input comes back as a failed Result with the reason.
 */
#include "game/race/live_frame.h"

#include <algorithm>
#include <string>

namespace qr {

Result<Image> DecodeLiveFrame(std::span<const std::uint8_t> bytes, int width, int height) {
    if (bytes.empty()) return Result<Image>::Failure("an empty frame");
    if (bytes.size() > kLiveFrameMaxBytes)
        return Result<Image>::Failure("a frame of " + std::to_string(bytes.size()) + " bytes, more than " +
                                      std::to_string(kLiveFrameMaxBytes));
    ImageLimits limits;
    limits.maxWidth = width;
    limits.maxHeight = height;
    // Room for four bytes a pixel: 100 x 50 gives 20000.
    limits.maxBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    Result<Image> image = DecodeJpeg(bytes, limits);
    if (!image) return image;
    // The limits are only maxima; a smaller picture is refused here.
    if (image.Value().width != width || image.Value().height != height)
        return Result<Image>::Failure("a frame of " + std::to_string(image.Value().width) + " x " +
                                      std::to_string(image.Value().height) + " pixels");
    return image;
}

Result<std::vector<std::uint8_t>> EncodeLiveFrame(const Image& view, Image& rgb, int width, int height) {
    if (!view.Valid()) return Result<std::vector<std::uint8_t>>::Failure("no picture of the view");
    // Bottom-up texture coordinates start at the bottom-left corner; a smaller view is taken whole and
    // the rest stays black.
    rgb.width = width;
    rgb.height = height;
    rgb.channels = 3;
    // rgb is the caller's buffer and may still hold the last picture; assign blackens all of it.
    rgb.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    const int w = std::min(width, view.width);
    const int h = std::min(height, view.height);
    for (int y = 0; y < h; ++y) {
        // The bottom rows line up: a view 10 high into 4 rows starts at source row 6 and target
        // row 0, a view 3 high into 5 rows at source row 0 and target row 2.
        const int sourceRow = view.height - h + y;
        const int targetRow = height - h + y;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* from = view.Pixel(x, sourceRow);
            std::uint8_t* to =
                rgb.pixels.data() + (static_cast<std::size_t>(targetRow) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) *
                                        3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return EncodeJpeg(rgb);
}

}  // namespace qr
