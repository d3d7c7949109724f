/*
 * Decodes UTF-8 one code point at a time and sorts code points into a few classes by range checks.
 * DecodeUtf8 does the validation: a sequence it rejects comes back as U+FFFD with the index one
 * byte further, and SanitizeUtf8 depends on that one-byte step to tell a bad byte from a real
 * U+FFFD. The class tests build on one another, with IsStrongLetter accepting non-ASCII code
 * points that IsCommonCharacter and IsCombining refuse.
 */
#include "engine/text/utf8.h"

namespace qr {

// `index` must be below text.size() on entry, because the lead byte is read before any length
// check.
char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++index;
        return U'\uFFFD';
    }
    // A sequence cut off by the end of the text uses up only its lead byte, so the bytes after it
    // are decoded again on their own.
    if (index + length > text.size()) {
        ++index;
        return U'\uFFFD';
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(index + k);
        if ((next & 0xC0) != 0x80) {
            ++index;
            return U'\uFFFD';
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and surrogates. C0 80, for example,
    // passes the bit tests but gives value 0, below the two-byte minimum of 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return U'\uFFFD';
    }
    index += length;
    return value;
}

bool SanitizeUtf8(std::string& text) {
    bool replaced = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(text, i);
        // A genuine U+FFFD in the text is three bytes long; a malformed byte is one.
        if (c == U'\uFFFD' && i - start == 1) {
            text[start] = '?';
            replaced = true;
        }
    }
    return replaced;
}

bool IsCombining(char32_t c) {
    // Inside the Thai range, 0x0E32 and 0x0E33 are left out because these vowels take a place of
    // their own on the line.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x0E31 && c <= 0x0E3A && c != 0x0E32 && c != 0x0E33) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x3099 && c <= 0x309A) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsCommonCharacter(char32_t c) {
    if (c < 0x80) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return !letter;
    }
    return c == 0x00A0 || (c >= 0x2000 && c <= 0x206F) || c == 0x00AB || c == 0x00BB;
}

bool IsRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF && !IsCombining(c) && !(c >= 0x0660 && c <= 0x0669)) ||
           (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsStrongLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return !IsCommonCharacter(c) && !IsCombining(c) && c != U'\uFFFD';
}

}  // namespace qr
