// The picture of a social profile as the server takes it in: the game sends a 128 x 128 PNG or JPEG in
// base 64; the server decodes it with size limits and keeps its own PNG of the pixels, so what it later
// serves to every other player is a plain picture it made itself, whatever else the upload carried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/io/result.h"

namespace qr::server {

inline constexpr int kProfilePictureSide = 128;
// A 128 x 128 picture is at most 64 KiB of pixels; its file, even stored without compression, is
// below this.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{96} * 1024;

// The PNG the server stores for an uploaded picture (base 64 of PNG or JPEG bytes), or the reason it is
// refused.
Result<std::vector<std::uint8_t>> ReadProfilePicture(std::string_view base64);

}  // namespace qr::server
