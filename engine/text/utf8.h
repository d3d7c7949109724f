// UTF-8 helpers for the text code: decoding one code point, cleaning bytes that are not UTF-8, and the
// few Unicode classes that font fallback and direction detection need.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qr {

// The code point starting at byte `index`, which moves past it. A malformed sequence reads as U+FFFD and
// moves one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);
// Replaces every byte that is not part of a well-formed sequence with '?' (same length, so byte offsets
// into the text stay valid). Returns true when something was replaced.
bool SanitizeUtf8(std::string& text);

// Combining marks and joiners: they belong to the character before them.
bool IsCombining(char32_t c);
// Spaces, digits and punctuation shared by every script.
bool IsCommonCharacter(char32_t c);
// Strong right-to-left letters (Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms).
bool IsRightToLeftLetter(char32_t c);
// A letter with a strong direction of its own (either way).
bool IsStrongLetter(char32_t c);

}  // namespace qr
