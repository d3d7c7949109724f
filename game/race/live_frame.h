// The live picture of an online race as it crosses the network: a 60 x 80 JPEG of a player's own view.
// A received frame is shown only when it is what a live picture must be: at most kLiveFrameMaxBytes, and
// a JPEG that decodes to exactly the picture's size. Anything else is dropped and the last good frame stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/image.h"
#include "engine/io/result.h"

namespace qr {

inline constexpr int kLiveFrameWidth = 60;
inline constexpr int kLiveFrameHeight = 80;
// A 60 x 80 JPEG at the encoder's default quality is 1.5 to 3 KB; the room service relays up to 16 KB.
inline constexpr std::size_t kLiveFrameMaxBytes = std::size_t{12} * 1024;

// The frame decoded to RGB, or why it is refused.
Result<Image> DecodeLiveFrame(std::span<const std::uint8_t> bytes, int width = kLiveFrameWidth,
                              int height = kLiveFrameHeight);
// A picture read back from the view (RGBA or RGB, any size) as the JPEG sent: its bottom-left width x
// height region, in RGB. `rgb` is the caller's buffer, reused frame after frame.
Result<std::vector<std::uint8_t>> EncodeLiveFrame(const Image& view, Image& rgb, int width = kLiveFrameWidth,
                                                  int height = kLiveFrameHeight);

}  // namespace qr
