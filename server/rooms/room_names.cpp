/*
 * Turns raw text from clients into names fit to keep and show, and tests identifiers byte by byte.
 * CleanName walks the input one UTF-8 sequence at a time through DecodeUtf8, where length 0 means
 * one bad byte to skip.
 */
#include "server/rooms/room_names.h"

#include <cstdint>

#include "server/rooms/room_types.h"

namespace qr::rooms {
namespace {

// Length of the well-formed UTF-8 sequence starting at `text[at]` and its code point; 0 when malformed
// (overlong forms, surrogates and values past U+10FFFF count as malformed).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, so it is refused.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

std::string CleanName(std::string_view raw) {
    std::string clean;
    clean.reserve(limits::nameBytes);
    for (std::size_t at = 0; at < raw.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(raw, at, codePoint);
        if (length == 0) {  // a stray byte: skip it and resynchronise on the next one
            ++at;
            continue;
        }
        // Judged by the output, so spaces that follow removed control characters at the start go
        // too.
        const bool leadingSpace = clean.empty() && codePoint == U' ';
        if (!IsControl(codePoint) && !leadingSpace) {
            // Stops instead of skipping, or a shorter character further on could slip in after the
            // gap.
            if (clean.size() + length > limits::nameBytes) break;
            clean.append(raw.substr(at, length));
        }
        at += length;
    }
    // Must follow the loop, because the length cut can leave a space at the end.
    while (!clean.empty() && clean.back() == ' ')
        clean.pop_back();
    return clean;
}

bool IsIdentifier(std::string_view name) {
    if (name.empty() || name.size() > limits::identifierBytes) return false;
    for (const char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace qr::rooms
