// PNG through libpng's simplified API: it keeps its setjmp/longjmp error handling inside libpng's own C
// frames and reports failure as a return code plus a message, so no jump ever crosses our C++ frames.
#include <png.h>

#include <climits>
#include <string>

#include "engine/io/image.h"

namespace qr {
namespace {

// Frees libpng's state however the function is left.
class PngImageScope {
  public:
    PngImageScope() { image_.version = PNG_IMAGE_VERSION; }
    ~PngImageScope() { png_image_free(&image_); }
    PngImageScope(const PngImageScope&) = delete;
    PngImageScope& operator=(const PngImageScope&) = delete;

    png_image& Get() { return image_; }
    std::string Message(const char* what) const {
        return std::string(what) + (image_.message[0] ? std::string(": ") + image_.message : std::string());
    }

  private:
    png_image image_{};
};

}  // namespace

Result<Image> DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (bytes.empty()) return Result<Image>::Failure("no PNG data");
    PngImageScope scope;
    png_image& png = scope.Get();
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return Result<Image>::Failure(scope.Message("bad PNG header"));

    // A transparent colour (tRNS) also sets the alpha flag, so such pictures keep their transparency.
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int channels = hasAlpha ? 4 : 3;
    if (Status allowed = limits.Allows(png.width, png.height, channels); !allowed)
        return Result<Image>::Failure("PNG refused: " + allowed.Error());
    const std::size_t rowBytes = static_cast<std::size_t>(png.width) * channels;
    if (rowBytes > static_cast<std::size_t>(INT_MAX)) return Result<Image>::Failure("PNG rows are too wide");

    png.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.channels = channels;
    image.pixels.resize(rowBytes * image.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), static_cast<png_int_32>(rowBytes),
                               nullptr))
        return Result<Image>::Failure(scope.Message("corrupt PNG data"));
    return image;
}

Result<std::vector<std::uint8_t>> EncodePng(const Image& image) {
    using Bytes = std::vector<std::uint8_t>;
    if (!image.Valid()) return Result<Bytes>::Failure("cannot encode an invalid image as PNG");
    if (image.RowBytes() > static_cast<std::size_t>(INT_MAX)) return Result<Bytes>::Failure("image too wide");
    PngImageScope scope;
    png_image& png = scope.Get();
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const auto stride = static_cast<png_int_32>(image.RowBytes());

    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), stride, nullptr))
        return Result<Bytes>::Failure(scope.Message("PNG encoding failed"));
    Bytes out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), stride, nullptr))
        return Result<Bytes>::Failure(scope.Message("PNG encoding failed"));
    out.resize(size);
    return out;
}

}  // namespace qr
