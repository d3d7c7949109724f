/*
 * Builds a glyph table for a font, size and language and compares it with real shaping before
 * handing it out. FaceFor looks for a stored table and otherwise has Build make one. Build first
 * shapes each character alone to fill the table, then shapes one long text of pairs and walks both
 * layouts side by side.
 */
#include "engine/text/counter_glyphs.h"

#include <cmath>

namespace qr {

namespace {

bool SameGlyph(const ShapedGlyph& shaped, const CounterGlyphs::Glyph& composed, float pen, float shapedPen) {
    // Half of a 1/64 step, so a difference of a single step already fails.
    constexpr float kSlack = 1.0f / 128.0f;  // shaping positions come in 1/64 pixel
    return shaped.font == composed.font && shaped.glyphId == composed.glyphId &&
           std::fabs(shaped.xOffset - composed.xOffset) < kSlack &&
           std::fabs(shaped.yOffset - composed.yOffset) < kSlack && std::fabs(pen - shapedPen) < kSlack;
}

}  // namespace

bool CounterGlyphs::IsCounterText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (kCharacters.find(c) == std::string_view::npos) return false;
    return true;
}

bool CounterGlyphs::Shape(std::string_view text, FontId font, int pixelSize, std::string_view language) {
    // The result lives in a shared member and the next call wipes it, so Build reads it before
    // shaping again.
    shaped_.clear();
    ItemizeFonts(library_, text, font, language, runs_);
    return ShapeRuns(library_, text, runs_, pixelSize, language, TextDirection::LeftToRight, shaped_);
}

void CounterGlyphs::Build(Face& face) {
    // Stays false until the last check has passed, so each early return leaves the face rejected.
    face.usable = false;
    for (char c : kCharacters) {
        const char one[1] = {c};
        if (!Shape(std::string_view(one, 1), face.font, face.pixelSize, face.language) || shaped_.size() != 1)
            return;  // a character that shapes into several glyphs (or none) is not composed
        const ShapedGlyph& g = shaped_.front();
        face.byCharacter[static_cast<unsigned char>(c)] = {g.font, g.glyphId, g.xAdvance, g.xOffset,
                                                           g.yOffset};
    }
    // Every ordered pair side by side, shaped as one text, must come out as the pieces put together.
    std::string pairs;
    // 18 characters give 18 * 18 = 324 pairs, or 648 bytes.
    pairs.reserve(kCharacters.size() * kCharacters.size() * 2);
    for (char a : kCharacters)
        for (char b : kCharacters) {
            pairs.push_back(a);
            pairs.push_back(b);
        }
    if (!Shape(pairs, face.font, face.pixelSize, face.language) || shaped_.size() != pairs.size()) return;
    float pen = 0, shapedPen = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const ShapedGlyph& shaped = shaped_[i];
        const Glyph& composed = face.byCharacter[static_cast<unsigned char>(pairs[i])];
        // The cluster is the byte the glyph came from, so a merged or reordered glyph shows here.
        if (shaped.cluster != i || !SameGlyph(shaped, composed, pen, shapedPen)) return;
        // The pens advance separately: kerning after glyph i shows as a gap at glyph i + 1.
        pen += composed.xAdvance;
        shapedPen += shaped.xAdvance;
    }
    face.usable = true;
}

const CounterGlyphs::Face* CounterGlyphs::FaceFor(FontId font, int pixelSize, std::string_view language) {
    // Rejected faces are stored too, so a failed check is not run again.
    for (const Face& face : faces_)
        if (face.font == font && face.pixelSize == pixelSize && face.language == language)
            return face.usable ? &face : nullptr;
    Face& face = faces_.emplace_back();
    face.font = font;
    face.pixelSize = pixelSize;
    face.language = std::string(language);
    Build(face);
    return face.usable ? &face : nullptr;
}

}  // namespace qr
