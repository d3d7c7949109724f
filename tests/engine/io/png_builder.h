// Builds small PNG files byte by byte, so tests can feed the decoder colour types, bit depths and chunks
// that the game's own encoder never writes.
#pragma once

#include <cstdint>
#include <vector>

namespace qr::testing {

struct PngSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colorType = 2;              // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::vector<std::uint8_t> rows;          // unfiltered scanlines, height * bytes-per-row, no filter bytes
    std::vector<std::uint8_t> palette;       // PLTE: RGB triplets (colour type 3)
    std::vector<std::uint8_t> transparency;  // tRNS payload, if any
};

// A valid PNG (correct CRCs and zlib stream) holding exactly what the spec says, even if that is
// nonsense such as an IHDR claiming a huge size with almost no pixel data.
std::vector<std::uint8_t> BuildPng(const PngSpec& spec);

}  // namespace qr::testing
