/*
 * Keeps finished layouts in a fixed array and finds them by scanning it. A hash of caption and
 * style rejects differing entries cheaply, and a full comparison then confirms the match. The
 * counter clock_ stamps an entry on each Find hit and each Store, and the entry with the lowest
 * stamp is the one replaced.
 */
#include "engine/text/layout_cache.h"

#include <bit>

namespace qr {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= kFnvPrime;
    }
    return hash;
}

// Widened to 64 bits so that Hash can shift a second float into the upper half.
std::uint64_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

// A field added to TextLayout has to be copied here too, or cached captions come back without it.
void CopyLayout(const TextLayout& from, TextLayout& to) {
    to.text.assign(from.text);
    to.glyphs.assign(from.glyphs.begin(), from.glyphs.end());
    to.lines.assign(from.lines.begin(), from.lines.end());
    to.width = from.width;
    to.height = from.height;
    to.pixelSize = from.pixelSize;
}

std::uint64_t LayoutCache::Hash(std::string_view markup, const TextStyle& style) {
    std::uint64_t hash = Mix(kFnvOffset, markup);
    hash = Mix(hash, static_cast<std::uint64_t>(static_cast<std::uint32_t>(style.font)) |
                         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(style.pixelSize)) << 32));
    hash = Mix(hash, Bits(style.color.r) | (Bits(style.color.g) << 32));
    hash = Mix(hash, Bits(style.color.b) | (Bits(style.color.a) << 32));
    hash = Mix(hash, style.language);
    hash = Mix(hash, Bits(style.maxWidth) | (Bits(style.lineSpacing) << 32));
    return Mix(hash, static_cast<std::uint64_t>(style.align) |
                         (static_cast<std::uint64_t>(style.richText) << 8) |
                         (static_cast<std::uint64_t>(style.direction) << 16));
}

// Has the last word when hashes agree, so a new style field that affects layout must be compared
// here as well as hashed.
bool LayoutCache::SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.pixelSize == b.pixelSize && a.color == b.color && a.language == b.language &&
           a.align == b.align && a.maxWidth == b.maxWidth && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.direction == b.direction;
}

bool LayoutCache::Find(std::string_view markup, const TextStyle& style, TextLayout& out) {
    const std::uint64_t hash = Hash(markup, style);
    for (Entry& e : entries_) {
        if (e.lastUse == 0 || e.hash != hash || e.markup != markup || !SameStyle(e.style, style)) continue;
        e.lastUse = ++clock_;
        CopyLayout(e.layout, out);
        return true;
    }
    return false;
}

// Takes the first empty entry, else the least recently stamped one. It does not look for an entry
// already holding this caption, so call it after Find has missed.
void LayoutCache::Store(std::string_view markup, const TextStyle& style, const TextLayout& layout) {
    Entry* target = &entries_[0];
    for (Entry& e : entries_) {
        if (e.lastUse < target->lastUse) target = &e;
        if (e.lastUse == 0) break;
    }
    target->hash = Hash(markup, style);
    // Incremented before use, so the first stamp is 1 and 0 stays free to mark an empty entry.
    target->lastUse = ++clock_;
    target->markup.assign(markup);
    target->style = style;
    CopyLayout(layout, target->layout);
}

// Entries keep their strings and layouts, whose storage the next Store reuses.
void LayoutCache::Clear() {
    for (Entry& e : entries_)
        e.lastUse = 0;
}

}  // namespace qr
