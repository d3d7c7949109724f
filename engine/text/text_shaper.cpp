/*
 * Splits text into runs of one font each, finds its base direction and has libraqm turn the runs
 * into placed glyphs. A caller itemizes first, since shaping accepts only runs that cover the text
 * without gaps; the one-call form cleans the bytes, itemizes and shapes in that order. Offsets are
 * bytes of the UTF-8 text throughout, from the font runs to the clusters of the glyphs.
 */
#include "engine/text/text_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <memory>
#include <string>

#include "engine/io/log.h"
#include "engine/text/utf8.h"

namespace qr {

void ItemizeFonts(FontLibrary& library, std::string_view text, FontId baseFont, std::string_view language,
                  std::vector<FontRun>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto begin = static_cast<std::uint32_t>(i);
        const char32_t c = DecodeUtf8(text, i);
        FontId font = baseFont;
        // No font at the start of the text, so a leading mark or space goes through the ordinary
        // choice below.
        const FontId previous = out.empty() ? kNoFont : out.back().font;
        // A mark shaped in another face than its base would float loose; a space or a digit stays in the
        // face of the text around it when that face has it.
        if (previous != kNoFont &&
            (IsCombining(c) || (IsCommonCharacter(c) && library.HasGlyph(previous, c)))) {
            font = previous;
        } else if (c < 0x20 || c == 0x7F) {
            // Control characters are not looked up, as a tab or line feed would otherwise call for
            // a fallback face and split the run.
            font = previous != kNoFont ? previous : baseFont;
        } else {
            font = library.FallbackFor(c, baseFont, language);
            // A bold caption stays bold in the face that fills in ("SA" in an Arabic title).
            if (font != baseFont && library.Info(baseFont).bold && !library.Info(font).bold) {
                const FontId bold = library.BoldOf(font);
                // The bold face may cover fewer characters, so it is taken only if it has this
                // one; otherwise the regular fallback stays.
                if (library.HasGlyph(bold, c)) font = bold;
            }
        }
        const auto end = static_cast<std::uint32_t>(i);
        // Extends the last run while the font stays the same, so the runs come out in order, not
        // empty and without gaps, as ShapeRuns demands.
        if (!out.empty() && out.back().font == font && out.back().end == begin) {
            out.back().end = end;
        } else {
            out.push_back({begin, end, font});
        }
    }
}

// Characters that pass neither test, such as digits and punctuation, are skipped until a letter
// decides.
TextDirection DetectDirection(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = DecodeUtf8(text, i);
        if (IsRightToLeftLetter(c)) return TextDirection::RightToLeft;
        if (IsStrongLetter(c)) return TextDirection::LeftToRight;
    }
    return TextDirection::LeftToRight;
}

namespace {

// Frees the libraqm object on every way out of ShapeRuns, the early failures included.
struct RaqmDeleter {
    void operator()(raqm_t* rq) const { raqm_destroy(rq); }
};

}  // namespace

bool ShapeRuns(FontLibrary& library, std::string_view text, std::span<const FontRun> runs, int pixelSize,
               std::string_view language, TextDirection direction, std::vector<ShapedGlyph>& out) {
    if (text.empty()) return true;
    std::unique_ptr<raqm_t, RaqmDeleter> rq(raqm_create());
    if (!rq || !raqm_set_text_utf8(rq.get(), text.data(), text.size())) return false;
    if (direction == TextDirection::Auto) direction = DetectDirection(text);
    raqm_set_par_direction(rq.get(),
                           direction == TextDirection::RightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
    const std::string textLanguage(language);
    if (!textLanguage.empty()) raqm_set_language(rq.get(), textLanguage.c_str(), 0, text.size());
    // End of the bytes covered so far. Each run must begin exactly there: after 0-4, a run 5-8 is
    // refused because byte 4 would have no font.
    std::size_t covered = 0;
    for (const FontRun& run : runs) {
        FT_Face face = library.Face(run.font, pixelSize);
        if (face == nullptr || run.begin != covered || run.end <= run.begin || run.end > text.size()) {
            Log::Warning("text: cannot shape \"", text, "\": a run has no usable font");
            return false;
        }
        raqm_set_freetype_face_range(rq.get(), face, run.begin, run.end - run.begin);
        // A face picked for its script (CJK, Arabic) shapes its run in that face's own language.
        const std::string& fontLanguage = library.Info(run.font).language;
        // Only the first two letters are compared, so a "zh-Hant" caption keeps its own tag in a
        // "zh-Hans" face. A caption without a language takes the face's.
        if (!fontLanguage.empty() && fontLanguage.compare(0, 2, textLanguage, 0, 2) != 0) {
            raqm_set_language(rq.get(), fontLanguage.c_str(), run.begin, run.end - run.begin);
        }
        covered = run.end;
    }
    if (covered != text.size() || !raqm_layout(rq.get())) {
        Log::Warning("text: shaping failed for \"", text, "\"");
        return false;
    }
    std::size_t count = 0;
    // The array belongs to the libraqm object and goes with it, so the glyphs are copied out.
    // Nothing is appended before this point, which keeps out unchanged on failure.
    const raqm_glyph_t* glyphs = raqm_get_glyphs(rq.get(), &count);
    out.reserve(out.size() + count);
    for (std::size_t g = 0; g < count; ++g) {
        const raqm_glyph_t& glyph = glyphs[g];
        // Positions come in 64ths of a pixel: an advance of 832 is 13 pixels.
        out.push_back({library.IdOfFace(glyph.ftface), glyph.index, glyph.x_advance / 64.0f,
                       glyph.y_advance / 64.0f, glyph.x_offset / 64.0f, glyph.y_offset / 64.0f,
                       glyph.cluster});
    }
    return true;
}

// Clusters in the result are offsets into the cleaned copy. If shaping fails the result is empty.
std::vector<ShapedGlyph> ShapeText(FontLibrary& library, std::string_view text, FontId font, int pixelSize,
                                   std::string_view language, TextDirection direction) {
    std::string clean(text);
    SanitizeUtf8(clean);
    std::vector<FontRun> runs;
    ItemizeFonts(library, clean, font, language, runs);
    std::vector<ShapedGlyph> glyphs;
    ShapeRuns(library, clean, runs, pixelSize, language, direction, glyphs);
    return glyphs;
}

}  // namespace qr
