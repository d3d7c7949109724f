/*
 * Outside text is decoded one code point at a time, stripped of what would control the display,
 * capped in visible length and encoded again as UTF-8. PlainOutsideText does that work on strings
 * alone. ShowOutsideText puts the result in a widget and turns rich text off first, since tags are
 * ordinary characters to the filter and pass through it unchanged.
 */
#include "game/state/outside_text.h"

#include "engine/text/utf8.h"
#include "engine/ui/text.h"

namespace qr {
namespace {

// The lead byte holds the length mark and the top bits, each later byte six more bits: U+00E9
// becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Characters that control rather than show: C0 and C1 controls, DEL, line and paragraph separators, the
// direction marks, embeddings, overrides and isolates, and the byte-order mark.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

constexpr int kMarksPerCharacter = 2;

}  // namespace

std::string PlainOutsideText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    out.reserve(text.size());
    std::size_t characters = 0;
    int marks = 0;
    for (std::size_t i = 0; i < text.size();) {
        // DecodeUtf8 moves i forward, so the loop header has no step and `continue` drops a
        // character.
        const char32_t c = DecodeUtf8(text, i);
        if (IsControl(c)) continue;
        if (c == 0x200D) {  // the zero-width joiner joins two characters (emoji, Indic): kept, not counted
            if (characters == 0) continue;
        } else if (IsCombining(c)) {
            // A mark with no character before it is dropped, as is the third on one character; a
            // joiner does not restart the count.
            if (characters == 0 || ++marks > kMarksPerCharacter) continue;
        } else {
            // Tested only when another counted character arrives, so text of exactly maxCharacters
            // gets no "…": with a cap of 3, "abc" stays whole and "abcd" gives "abc…".
            if (characters == maxCharacters) {
                out += "…";
                break;
            }
            ++characters;
            marks = 0;
        }
        AppendUtf8(out, c);
    }
    return out;
}

void ShowOutsideText(ui::Text& widget, std::string_view text, std::size_t maxCharacters) {
    widget.richText = false;
    widget.SetText(PlainOutsideText(text, maxCharacters));
}

}  // namespace qr
