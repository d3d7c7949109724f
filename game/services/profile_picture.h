// The player's profile picture and name as the profile box makes them: a picture of any size (a file the
// player picked, a portrait the game rendered) becomes the 128 x 128 square the social service takes, cut
// from its middle and scaled by averaging; a typed name is cleaned the way the service keeps names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/image.h"
#include "engine/io/result.h"

namespace qr {

inline constexpr int kProfilePictureSide = 128;
// A picture file larger than this is no photo a player would pick for a face; refused unread.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 32u << 20;

// The largest centred square of `image`, scaled to side x side (RGB; alpha is laid over white).
Result<Image> SquarePicture(const Image& image, int side = kProfilePictureSide);
// Reads a PNG or JPEG file (at most kMaxPictureFileBytes, at most 8192 pixels a side) into the square.
Result<Image> LoadPictureFile(const std::filesystem::path& path);
// The PNG bytes a login sends.
Result<std::vector<std::uint8_t>> ProfilePictureBytes(const Image& square);

// A typed name as it will be kept: control characters and ";" become spaces, runs of spaces one, the ends
// trimmed, at most `maxCharacters` characters. Broken UTF-8 is dropped.
std::string CleanProfileName(std::string_view typed, std::size_t maxCharacters = 20);

}  // namespace qr
