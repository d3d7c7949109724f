/*
 * Assembles a PNG in memory from a PngSpec, without a compressor and without checking that the
 * spec makes sense. BuildPng puts a filter byte before each row, wraps the result in a zlib stream
 * of stored blocks and writes the chunks in order. PutChunk gives each chunk its length and CRC,
 * so the container stays well formed even when the header and the pixel data disagree.
 */
#include "tests/engine/io/png_builder.h"

#include <algorithm>
#include <string>

namespace qr::testing {
namespace {

// Works bit by bit with the reflected CRC-32 polynomial. `0u - (crc & 1u)` is all ones when the
// low bit is set and 0 otherwise, so the polynomial is applied without a branch. The final
// inversion is left to the caller.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xffffffffu) {
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& payload) {
    PutBigEndian(out, static_cast<std::uint32_t>(payload.size()));
    // The CRC covers the type and the payload but not the length, so the start is noted after the
    // length is written.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    PutBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt) ^ 0xffffffffu);
}

// zlib stream of stored (uncompressed) blocks: no compressor needed.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets the final block that a deflate stream must end
    // with.
    do {
        // A stored block's length field has 16 bits. 70000 bytes become blocks of 65535 and 4465,
        // and only the second is marked as last.
        const std::size_t size = std::min<std::size_t>(data.size() - at, 65535);
        const bool last = at + size == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        // The length is followed by its one's complement, low byte first, which decoders check.
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < data.size());
    // Adler-32 of the uncompressed data, which closes the zlib stream in big-endian order.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<std::uint8_t> BuildPng(const PngSpec& spec) {
    // Indexed by colour type: 3 samples for RGB (2), 1 for a palette index (3), 4 for RGBA (6).
    // Types 1 and 5 do not exist in PNG.
    static const int kSamplesPerPixel[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t bitsPerRow =
        static_cast<std::size_t>(spec.width) * kSamplesPerPixel[spec.colorType % 7] * spec.bitDepth;
    // Rows are padded to whole bytes: ten 1-bit grey pixels take 2 bytes, three 8-bit RGB pixels
    // take 9.
    const std::size_t rowBytes = (bitsPerRow + 7) / 8;

    // Each scanline gets filter type 0; missing pixel bytes are simply not there (for truncation tests).
    std::vector<std::uint8_t> filtered;
    // Driven by the bytes supplied and not by `height`, so a spec can claim more rows than it has.
    for (std::size_t at = 0; at < spec.rows.size(); at += rowBytes) {
        filtered.push_back(0);
        const std::size_t size = std::min(rowBytes, spec.rows.size() - at);
        filtered.insert(filtered.end(), spec.rows.begin() + static_cast<std::ptrdiff_t>(at),
                        spec.rows.begin() + static_cast<std::ptrdiff_t>(at + size));
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, spec.width);
    PutBigEndian(header, spec.height);
    header.insert(header.end(), {spec.bitDepth, spec.colorType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    // PNG requires the palette before tRNS, and both before IDAT.
    if (!spec.palette.empty()) PutChunk(out, "PLTE", spec.palette);
    if (!spec.transparency.empty()) PutChunk(out, "tRNS", spec.transparency);
    PutChunk(out, "IDAT", StoredZlib(filtered));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace qr::testing
