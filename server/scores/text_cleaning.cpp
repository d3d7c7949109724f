#include "server/scores/text_cleaning.h"

#include <cstdint>

namespace qr::server {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are refused).
std::size_t Utf8SequenceLength(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// Characters that must not reach a score row: C0 and C1 controls, DEL, the field separator, and the
// Unicode line and paragraph separators that some text views break lines at.
bool BreaksRow(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == ';' || c == 0x2028 || c == 0x2029;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string CleanDisplayName(std::string_view raw, std::size_t maxBytes, std::string_view fallback) {
    std::string out;
    out.reserve(raw.size() < maxBytes ? raw.size() : maxBytes);
    bool pendingSpace = false;
    while (!raw.empty()) {
        char32_t c = 0;
        std::size_t length = Utf8SequenceLength(raw, c);
        const bool usable = length > 0 && !BreaksRow(c) && c != ' ';
        if (length == 0) length = 1;  // a stray byte is dropped like a control character
        if (!usable) {
            pendingSpace = !out.empty();
        } else {
            const std::size_t needed = length + (pendingSpace ? 1 : 0);
            if (out.size() + needed > maxBytes) break;
            if (pendingSpace) out += ' ';
            out.append(raw.substr(0, length));
            pendingSpace = false;
        }
        raw.remove_prefix(length);
    }
    if (out.empty()) return std::string(fallback);
    return out;
}

std::string CleanAvatarUrl(std::string_view raw, std::size_t maxBytes) {
    static constexpr std::string_view kNone = "Null";
    if (raw.empty() || raw.size() > maxBytes) return std::string(kNone);
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(raw, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(raw, "http://")) {
        schemeLength = 7;
    } else {
        return std::string(kNone);
    }
    for (char c : raw) {
        const bool printable = c > 0x20 && c < 0x7F;
        if (!printable || c == ';' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') {
            return std::string(kNone);
        }
    }
    const std::string_view rest = raw.substr(schemeLength);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // A host is required, and user info ("http://user@host") has no place in a picture address.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::string(kNone);
    // The scheme is stored in lower case, its canonical form.
    std::string url(raw);
    for (std::size_t i = 0; i < schemeLength; ++i) {
        if (url[i] >= 'A' && url[i] <= 'Z') url[i] = static_cast<char>(url[i] - 'A' + 'a');
    }
    return url;
}

bool IsCountryCode(std::string_view code) {
    if (code.empty() || code.size() > 8) return false;
    for (char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

bool IsDeviceId(std::string_view id, std::size_t maxBytes) {
    if (id.empty() || id.size() > maxBytes) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

}  // namespace qr::server
