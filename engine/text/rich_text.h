// Rich-text tags inside captions: "<color=green>", "<color=#RRGGBB>", "<color=#RRGGBBAA>", "</color>",
// "<b>", "</b>". They are taken out before shaping; what remains is the plain text plus style runs over
// its bytes, so each shaped cluster finds its colour.
//
// Anything that is not one of those tags exactly (an unknown tag, a bad colour, a "</color>" with nothing
// open) stays in the text as typed, so a stray "<" in a translation is shown rather than lost.
// Tags nest; a tag left open runs to the end of the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace qr {

struct StyleRun {
    std::uint32_t begin = 0;  // byte range in RichText::text
    std::uint32_t end = 0;
    Color color;
    bool bold = false;
};

struct RichText {
    std::string text;            // the markup with the tags taken out
    std::vector<StyleRun> runs;  // cover text from 0 to its size, in order, without gaps

    // The run holding byte `index` (the last run for an index past the end).
    const StyleRun& RunAt(std::uint32_t index) const;
};

// A colour name ("green", "orange", "lime"... the usual web names) or "#RRGGBB" / "#RRGGBBAA" / "#RGB".
std::optional<Color> ParseColor(std::string_view value);

// Fills `out`, reusing its storage. `baseColor` is the colour outside any tag.
void ParseRichText(std::string_view markup, Color baseColor, RichText& out);
RichText ParseRichText(std::string_view markup, Color baseColor = Color::White());

}  // namespace qr
