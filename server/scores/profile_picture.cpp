/*
 * Turns an uploaded base 64 picture into a freshly encoded PNG, or a reason for refusing it.
 */
#include "server/scores/profile_picture.h"

#include "engine/io/base64.h"
#include "engine/io/image.h"

namespace qr::server {

Result<std::vector<std::uint8_t>> ReadProfilePicture(std::string_view base64) {
    using R = Result<std::vector<std::uint8_t>>;
    // Checked before decoding: 98304 bytes make 32768 groups of three, so at most 131072
    // characters pass.
    if (base64.size() > (kMaxPictureFileBytes + 2) / 3 * 4) return R::Failure("picture file too large");
    auto bytes = DecodeBase64(base64);
    if (!bytes) return R::Failure("picture is not base 64");
    ImageLimits limits;
    limits.maxWidth = kProfilePictureSide;
    limits.maxHeight = kProfilePictureSide;
    limits.maxBytes = static_cast<std::size_t>(kProfilePictureSide) * kProfilePictureSide * 4;
    auto image = DecodeImage(*bytes, limits);
    if (!image) return R::Failure("picture must be a PNG or JPEG: " + image.Error());
    // The limits are only upper bounds, so a smaller picture, such as 64 x 64, is refused here.
    if (image->width != kProfilePictureSide || image->height != kProfilePictureSide)
        return R::Failure("picture must be 128 x 128 pixels");
    auto png = EncodePng(image.Value());
    if (!png) return R::Failure("picture could not be stored: " + png.Error());
    return std::move(png.Value());
}

}  // namespace qr::server
