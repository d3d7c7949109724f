// Draws the eleven language names in their own scripts (font A, then font B), plus a wrapped note with
// colour tags, into a PNG with the CPU text painter: a quick look at shaping, fallback and the atlas.
//   text_sample [out.png]
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/io/image.h"
#include "engine/io/log.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "tests/engine/text/text_blitter.h"

namespace {

// Draws a fixed table of language names row by row into one CPU canvas, adds a wrapped note below
// and saves the result as a PNG. Every string takes the same path: a TextStyle goes through the
// layouter, and the blitter draws the resulting layout with glyphs from the atlas. Layouter and
// atlas are built on one font library, so it is declared first and outlives both. The atlas serves
// the whole picture, so the page and glyph counts printed at the end cover all the text.
struct Language {
    const char* code;
    const char* tag;
    const char* name;
};

// The code is just the drawn and printed label, while font lookup uses the tag, so the two may
// differ, as SA and ar do. A new entry makes the canvas taller by itself.
constexpr Language kLanguages[] = {
    {"EN", "en", "English"}, {"RU", "ru", "Русский"},   {"FR", "fr", "Français"},   {"DE", "de", "Deutsch"},
    {"ES", "es", "Español"}, {"PT", "pt", "Português"}, {"SA", "ar", "العربية"},    {"JP", "ja", "日本語"},
    {"KR", "ko", "한국어"},  {"CN", "zh", "中文"},      {"VN", "vi", "Tiếng Việt"},
};

}  // namespace

int main(int argc, char** argv) {
    const std::string outPath = argc > 1 ? argv[1] : "text_sample.png";
    qr::FontLibrary fonts;
    qr::TextLayouter layouter(fonts);
    qr::GlyphAtlas atlas(fonts);
    const qr::Color background(0.12f, 0.13f, 0.18f, 1.0f);
    constexpr int kWidth = 720;
    constexpr int kRow = 64;
    // Eleven rows give 16 + 64 * 11 = 720, so the canvas is 720 by 860.
    const int noteTop = 16 + kRow * static_cast<int>(std::size(kLanguages));
    qr::Image canvas = qr::testing::MakeCanvas(kWidth, noteTop + 140, background);

    int y = 16;
    for (const Language& language : kLanguages) {
        qr::TextStyle code;
        code.font = fonts.FindForLanguage("en", qr::FontRole::B);
        code.pixelSize = 20;
        code.color = qr::Color(0.6f, 0.6f, 0.7f, 1);
        qr::testing::BlitText(layouter.Layout(language.code, code), atlas, canvas, 16, y + 14);

        qr::TextStyle a;
        a.font = fonts.FindForLanguage(language.tag, qr::FontRole::A);
        a.language = language.tag;
        a.pixelSize = 40;
        const qr::TextLayout title = layouter.Layout(language.name, a);
        qr::testing::BlitText(title, atlas, canvas, 72, y);

        // Copying keeps the language tag. The 300 pixel box starts at 720 - 16 - 300 = 404, so
        // right-aligned names end at 704, 16 short of the edge.
        qr::TextStyle b = a;
        b.font = fonts.FindForLanguage(language.tag, qr::FontRole::B);
        b.pixelSize = 28;
        b.align = qr::TextAlign::Right;
        b.maxWidth = 300;
        b.color = qr::Color(1.0f, 0.85f, 0.4f, 1);
        qr::testing::BlitText(layouter.Layout(language.name, b), atlas, canvas, kWidth - 16 - 300, y + 8);
        std::printf("%s %-12s A: %s  B: %s  %.0fx%.0f px\n", language.code, language.name,
                    fonts.Info(a.font).family.c_str(), fonts.Info(b.font).family.c_str(), title.width,
                    title.height);
        y += kRow;
    }

    qr::TextStyle note;
    note.font = fonts.FindForLanguage("en", qr::FontRole::B);
    note.pixelSize = 22;
    note.maxWidth = kWidth - 32;
    note.align = qr::TextAlign::Center;
    const qr::TextLayout noteLayout = layouter.Layout(
        "Share this game with your friends to unlock <color=green>Stella</color> for free. You get "
        "<color=orange>5000</color> coins, <color=lime>Let's GO!</color> 日本語 한국어 中文 العربية",
        note);
    qr::testing::BlitText(noteLayout, atlas, canvas, 16, noteTop + 8);

    const auto png = qr::EncodePng(canvas);
    if (!png) {
        std::fprintf(stderr, "cannot encode: %s\n", png.Error().c_str());
        return 1;
    }
    std::ofstream file(outPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // A file that could not be opened ends up here too, because the stream is already in a failed
    // state.
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d, %d atlas page(s), %zu glyphs)\n", outPath.c_str(), canvas.width,
                canvas.height, atlas.PageCount(), atlas.GlyphCount());
    return 0;
}
