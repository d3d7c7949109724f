/*
 * Checks which glyphs and fonts ShapeText picks for Arabic, CJK, Vietnamese, mixed and broken
 * text. Each test takes a font from the shared library, shapes a UTF-8 string and reads the glyphs
 * in screen order. A glyph's cluster is the byte offset of its letter, and the tests decode the
 * string there to learn which letter a glyph stands for. Glyph 0 means that the font lacks the
 * letter.
 */
#include "engine/text/text_shaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/text/utf8.h"
#include "tests/engine/text/shared_fonts.h"

namespace qr {
namespace {

using testing::SharedFonts;

bool Contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

TEST(TextShaping, ArabicJoinsAndRunsRightToLeft) {
    FontLibrary& fonts = SharedFonts();
    const FontId arabic = fonts.FindForLanguage("ar", FontRole::B);
    ASSERT_TRUE(fonts.Valid(arabic));
    EXPECT_TRUE(Contains(fonts.Info(arabic).family, "Arabic")) << fonts.Info(arabic).family;

    const std::string word = "مرحبا";  // meem, reh, hah, beh, alef: every letter takes a joined form
    const std::vector<ShapedGlyph> joined = ShapeText(fonts, word, arabic, 32, "ar");
    ASSERT_EQ(joined.size(), 5u);
    // Visual order is left to right on screen, so the first letter read comes last.
    EXPECT_EQ(joined.back().cluster, 0u);
    // The word has five letters of two bytes each, so the last one starts at byte 8.
    EXPECT_EQ(joined.front().cluster, word.size() - 2);  // alef, two bytes from the end
    for (const ShapedGlyph& glyph : joined) {
        std::size_t end = glyph.cluster;
        // DecodeUtf8 moves end past the letter it reads, so the letter's bytes run from the
        // cluster to end: 4 to 6 for the third one.
        DecodeUtf8(word, end);
        const std::string letter = word.substr(glyph.cluster, end - glyph.cluster);
        // Shaped alone, a letter has no neighbours to join and gives its isolated form. A
        // different glyph inside the word therefore shows that joining took place.
        const std::vector<ShapedGlyph> alone = ShapeText(fonts, letter, arabic, 32, "ar");
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_NE(glyph.glyphId, 0u);
        EXPECT_NE(glyph.glyphId, alone[0].glyphId)
            << "letter at byte " << glyph.cluster << " stayed isolated";
    }
}

TEST(TextShaping, CjkTextFindsItsGlyphs) {
    FontLibrary& fonts = SharedFonts();
    struct Case {
        const char* language;
        const char* text;
        const char* family;
    };
    const Case cases[] = {
        {"ja", "日本語", "Noto Sans CJK JP"},
        {"ko", "한국어", "Noto Sans CJK KR"},
        {"zh", "中文", "Noto Sans CJK SC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (FontRole role : {FontRole::A, FontRole::B}) {
            const FontId font = fonts.FindForLanguage(c.language, role);
            ASSERT_TRUE(fonts.Valid(font));
            EXPECT_EQ(fonts.Info(font).family, c.family);
            // Role A must give the bold face of the family and role B the regular one.
            EXPECT_EQ(fonts.Info(font).bold, role == FontRole::A);
            const std::vector<ShapedGlyph> glyphs = ShapeText(fonts, c.text, font, 32, c.language);
            // Each of these characters takes three bytes in UTF-8, so the nine bytes of the
            // Japanese sample must give three glyphs.
            ASSERT_EQ(glyphs.size(), std::string_view(c.text).size() / 3);
            for (const ShapedGlyph& glyph : glyphs) {
                EXPECT_NE(glyph.glyphId, 0u);
                EXPECT_GT(glyph.xAdvance, 20.0f);  // full-width ideographs and syllables
            }
        }
    }
}

// A Latin caption with CJK, Korean and Arabic inside: each script is shaped with a face that has it.
TEST(TextShaping, MixedScriptsFallBackPerRun) {
    FontLibrary& fonts = SharedFonts();
    const FontId latin = fonts.Find("Noto Sans");
    ASSERT_TRUE(fonts.Valid(latin));
    const std::string text = "Go 日本語, 한국어 and مرحبا!";
    // The whole line is shaped with a Latin font and as English; the faces for the other scripts
    // have to come from fallback.
    const std::vector<ShapedGlyph> glyphs = ShapeText(fonts, text, latin, 24, "en");
    ASSERT_FALSE(glyphs.empty());
    for (const ShapedGlyph& glyph : glyphs) {
        std::size_t i = glyph.cluster;
        const char32_t c = DecodeUtf8(text, i);
        SCOPED_TRACE(glyph.cluster);
        EXPECT_NE(glyph.glyphId, 0u);
        const std::string& family = fonts.Info(glyph.font).family;
        // This range takes in the ideographs and the Korean syllables used here. Spaces and
        // punctuation match none of the branches and only need to have a glyph.
        if (c >= 0x3000 && c < 0xD7B0) {
            EXPECT_TRUE(Contains(family, "CJK")) << family;
        } else if (c >= 0x0600 && c < 0x0700) {
            EXPECT_TRUE(Contains(family, "Arabic")) << family;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Letters that the requested font has must stay in exactly that font, even next to
            // runs that fell back.
            EXPECT_EQ(glyph.font, latin);
        }
    }
    // The Arabic word keeps its own right-to-left order inside the left-to-right line.
    const auto firstArabic = std::find_if(glyphs.begin(), glyphs.end(), [&](const ShapedGlyph& g) {
        return fonts.Info(g.font).family.find("Arabic") != std::string::npos;
    });
    ASSERT_NE(firstArabic, glyphs.end());
    // Glyphs come in screen order, so the first Arabic one must be the word's last letter, the
    // alef just before the '!'.
    EXPECT_EQ(firstArabic->cluster, text.find("ا!"));
}

TEST(TextShaping, ABoldCaptionStaysBoldInTheFaceThatFillsIn) {
    FontLibrary& fonts = SharedFonts();
    const FontId arabicBold = fonts.Find("Noto Sans Arabic", true);
    // Find may give a face that is not bold, so the weight is checked too. If the face had an 'S'
    // of its own, "SA" would need no fallback and the test would prove nothing.
    if (!fonts.Valid(arabicBold) || !fonts.Info(arabicBold).bold || fonts.HasGlyph(arabicBold, 'S'))
        GTEST_SKIP() << "needs a bold Arabic face without Latin letters";
    const std::string text = "اللغة SA";
    for (const ShapedGlyph& glyph : ShapeText(fonts, text, arabicBold, 24, "ar")) {
        SCOPED_TRACE(glyph.cluster);
        // The Arabic letters are bold through the font asked for; "SA" is bold only if the
        // fallback looks for the same weight.
        EXPECT_TRUE(fonts.Info(glyph.font).bold) << fonts.Info(glyph.font).family;
    }
}

TEST(TextShaping, VietnameseMarksAreComposedOrRaised) {
    FontLibrary& fonts = SharedFonts();
    const FontId font = fonts.FindForLanguage("vi", FontRole::B);
    // The same words precomposed (as typed in the language list) and decomposed into base + marks.
    for (const char* markup : {"Tiếng Việt", "Tie\u0302\u0301ng Vie\u0323\u0302t"}) {
        const std::string text = markup;
        SCOPED_TRACE(text);
        const std::vector<ShapedGlyph> glyphs = ShapeText(fonts, text, font, 32, "vi");
        // The bare e is the reference: a single glyph equal to it would mean that the marks were
        // dropped.
        const std::vector<ShapedGlyph> plainE = ShapeText(fonts, "e", font, 32, "vi");
        ASSERT_EQ(plainE.size(), 1u);
        const std::uint32_t eCluster = 2;  // "Ti" then the marked e
        std::vector<ShapedGlyph> cluster;
        for (const ShapedGlyph& glyph : glyphs) {
            EXPECT_NE(glyph.glyphId, 0u);
            if (glyph.cluster == eCluster) cluster.push_back(glyph);
        }
        ASSERT_FALSE(cluster.empty());
        // Fonts may solve this in two ways, and both are accepted: one glyph for letter and marks
        // together, or a base glyph followed by mark glyphs. In the second case the search skips
        // the base and needs at least one glyph moved from its pen position.
        if (cluster.size() == 1) {
            EXPECT_NE(cluster[0].glyphId, plainE[0].glyphId);  // a composed glyph
        } else {
            const bool raised = std::any_of(cluster.begin() + 1, cluster.end(), [](const ShapedGlyph& g) {
                return g.yOffset != 0 || g.xOffset != 0;
            });
            EXPECT_TRUE(raised);
        }
    }
}

TEST(TextShaping, BadBytesAndEmptyTextAreHarmless) {
    FontLibrary& fonts = SharedFonts();
    const FontId font = fonts.Find("Noto Sans");
    EXPECT_TRUE(ShapeText(fonts, "", font, 24).empty());
    const std::vector<ShapedGlyph> glyphs = ShapeText(fonts, std::string("a\xff\xc3(b", 5), font, 24);
    // Each of the five bytes gives one glyph. The byte c3 opens a two-byte sequence, but '('
    // cannot continue it, so '(' must survive as a letter of its own.
    EXPECT_EQ(glyphs.size(), 5u);
    // No font given: every character is found by fallback.
    EXPECT_EQ(ShapeText(fonts, "abc", kNoFont, 24).size(), 3u);
}

}  // namespace
}  // namespace qr
