// Counters without shaping: the score, the coins and the other numbers that change every frame are laid
// out from glyph runs of their characters (digits and a few signs) shaped once per font, pixel size and
// language. Before a face is used this way, every ordered pair of those characters is shaped together and
// compared with the composed result; a face where any pair differs (kerning, a ligature) is never composed,
// so a composed counter is always the layout shaping would give.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/text_shaper.h"

namespace qr {

class CounterGlyphs {
  public:
    // The characters a counter may hold.
    static constexpr std::string_view kCharacters = "0123456789+-x.,:/%";
    static bool IsCounterText(std::string_view text);

    struct Glyph {
        FontId font = kNoFont;
        std::uint32_t glyphId = 0;
        float xAdvance = 0, xOffset = 0, yOffset = 0;
    };
    // The glyph runs of one face at one size for one language; `usable` is false when the pair check failed.
    struct Face {
        FontId font = kNoFont;
        int pixelSize = 0;
        std::string language;
        bool usable = false;
        std::array<Glyph, 128> byCharacter{};  // by ASCII code; only kCharacters are filled
    };

    explicit CounterGlyphs(FontLibrary& library) : library_(library) {}

    // The face's runs, made (and checked) on first use; null when this face cannot be composed.
    // Making them allocates; finding them again does not.
    const Face* FaceFor(FontId font, int pixelSize, std::string_view language);

  private:
    // Shapes `text` as the layouter would (fonts itemized, direction left to right).
    bool Shape(std::string_view text, FontId font, int pixelSize, std::string_view language);
    void Build(Face& face);

    FontLibrary& library_;
    std::deque<Face> faces_;  // stays put as it grows: callers keep pointers
    std::vector<FontRun> runs_;
    std::vector<ShapedGlyph> shaped_;
};

}  // namespace qr
