// The game's own texts laid out with the real fonts of each language: Arabic runs right to left with its
// numbers and Latin names in place, Japanese and Chinese lines never start with a closing mark nor end with
// an opening one, Korean lines break between words, Vietnamese marks sit on their letters, and no language
// has a character its fonts cannot draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_shaper.h"
#include "engine/text/utf8.h"
#include "game/l10n/language_looks.h"
#include "game/l10n/language_tables.h"
#include "tests/engine/text/shared_fonts.h"

namespace qr {
namespace {

using testing::SharedFonts;

// Loads the tables on the first call and hands the same object to each later one, so the files are
// read once for the whole run. The placeholders are filled before the object is handed out, so the
// tests lay out the texts with 300 and "Quillrun" in them.
const LanguageTables& Tables() {
    static const LanguageTables tables = [] {
        LanguageTables loaded;
        std::vector<TextTableError> errors;
        loaded.Load(std::string(QR_ASSETS_DIR) + "/l10n", errors);
        loaded.FillPlaceholders(300, "Quillrun");
        return loaded;
    }();
    return tables;
}

int Index(std::string_view code) {
    return Languages::IndexOfCode(code);
}

// The look's tag serves twice: it picks the font and goes into the style as the language. Tests
// about glyphs and their order leave maxWidth at 0; the wrapping tests pass a width.
TextStyle StyleOf(int language, FontRole role, float maxWidth = 0, int pixelSize = 24) {
    TextStyle style;
    style.language = std::string(LookOf(language).tag);
    style.font = SharedFonts().FindForLanguage(style.language, role);
    style.pixelSize = pixelSize;
    style.maxWidth = maxWidth;
    return style;
}

// Valid is asked before Info, so an id that names no font is never looked up. Comparing the family
// name then makes sure that the font found belongs to the family asked for and is not just some
// font.
bool HaveFamily(std::string_view family) {
    FontLibrary& fonts = SharedFonts();
    const FontId id = fonts.Find(family);
    return fonts.Valid(id) && fonts.Info(id).family == family;
}

// The loop has no step of its own: DecodeUtf8 takes i by reference and moves it past the character
// it read.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
        out.push_back(DecodeUtf8(text, i));
    return out;
}

TEST(ScriptLayout, EachLanguagesFontsAreTheFamilyItsLookNames) {
    for (int i = 0; i < Languages::kCount; ++i)
        EXPECT_EQ(FontLibrary::FamilyForLanguage(LookOf(i).tag), LookOf(i).fontFamily) << Languages::Code(i);
    EXPECT_TRUE(LookOf(Index("SA")).rightToLeft);
    EXPECT_FALSE(LookOf(Index("JP")).rightToLeft);
}

TEST(ScriptLayout, EveryTextOfEveryLanguageHasAGlyphForEachCharacter) {
    TextLayouter layouter(SharedFonts());
    for (int language = 0; language < Languages::kCount; ++language) {
        // ADD_FAILURE does not leave the test, so the continue is needed: the other languages are
        // still checked, and this one does not add a failure for each character on top of the
        // missing family.
        if (!HaveFamily(LookOf(language).fontFamily)) {
            ADD_FAILURE() << LookOf(language).fontFamily << " is missing (tools/install-deps.sh installs it)";
            continue;
        }
        for (FontRole role : {FontRole::A, FontRole::B})
            for (const std::string& key : Tables().Table(language).keys()) {
                const TextLayout layout =
                    layouter.Layout(Tables().Get(key, language), StyleOf(language, role));
                // Glyph 0 is the font's "no such character" glyph. A line break has nothing to
                // draw and is let through. The cluster is a byte offset into layout.text, and the
                // message quotes four bytes from there because a UTF-8 character is at most four
                // bytes long.
                for (const PositionedGlyph& glyph : layout.glyphs)
                    if (glyph.glyphId == 0 && layout.text[glyph.cluster] != '\n')
                        ADD_FAILURE() << Languages::Code(language) << " " << key << ": no glyph for \""
                                      << layout.text.substr(glyph.cluster, 4) << "\"";
            }
    }
}

// Glyphs of a laid-out line whose characters lie in [begin, end) of the shown text.
std::vector<const PositionedGlyph*> GlyphsOf(const TextLayout& layout, std::size_t begin, std::size_t end) {
    // The pointers lead into layout.glyphs, so the layout must outlive the list. The order is that
    // of layout.glyphs, which need not be the order of the characters in the text.
    std::vector<const PositionedGlyph*> out;
    for (const PositionedGlyph& glyph : layout.glyphs)
        if (glyph.cluster >= begin && glyph.cluster < end) out.push_back(&glyph);
    return out;
}

// Looks at where glyphs are placed, not at how wide they are. An empty list gives 1e9, and MaxX
// gives -1e9 for one.
float MinX(const std::vector<const PositionedGlyph*>& glyphs) {
    float x = 1e9f;
    for (const PositionedGlyph* g : glyphs)
        x = std::min(x, g->x);
    return x;
}

float MaxX(const std::vector<const PositionedGlyph*>& glyphs) {
    float x = -1e9f;
    for (const PositionedGlyph* g : glyphs)
        x = std::max(x, g->x);
    return x;
}

TEST(ScriptLayout, ArabicRunsRightToLeftWithItsNumbersAndNamesInPlace) {
    if (!HaveFamily("Noto Sans Arabic")) GTEST_SKIP() << "no Arabic font";
    TextLayouter layouter(SharedFonts());
    const int arabic = Index("SA");

    // "WIN 30 TIMES": the first word rightmost, then the number, read left to right, then the last word.
    std::string wins = Tables().Get("playWinXTimes", arabic);
    // FillPlaceholders leaves this '?' in place for the caller to replace. The assertion must stop
    // the test when there is none, because replace throws on npos.
    const std::size_t mark = wins.find('?');
    ASSERT_NE(mark, std::string::npos);
    wins.replace(mark, 1, "30");
    const TextLayout layout = layouter.Layout(wins, StyleOf(arabic, FontRole::A));
    // One byte became two, so the digits lie in [mark, mark + 2) and the rest starts at mark + 2.
    // The offsets come from wins but are compared with clusters of layout.text, so both must hold
    // the same bytes.
    const auto before = GlyphsOf(layout, 0, mark), number = GlyphsOf(layout, mark, mark + 2),
               after = GlyphsOf(layout, mark + 2, layout.text.size());
    ASSERT_EQ(number.size(), 2u);
    EXPECT_GT(MinX(before), MaxX(number)) << "the words before the number stand to its right";
    EXPECT_GT(MinX(number), MaxX(after)) << "the words after the number stand to its left";
    // The glyphs may come in either order, so each digit is told by its cluster: '3' is the byte
    // at mark, '0' the one after it.
    const PositionedGlyph* three = number[0]->cluster == mark ? number[0] : number[1];
    const PositionedGlyph* zero = number[0]->cluster == mark ? number[1] : number[0];
    EXPECT_LT(three->x, zero->x) << "30 reads left to right inside the Arabic line";

    // "NEED KEYS: 4": the number the code appends ends the sentence, at its left.
    const std::string need = Tables().Get("playKeyNeed", arabic) + " 4";
    const TextLayout needLayout = layouter.Layout(need, StyleOf(arabic, FontRole::A));
    // The appended digit is ASCII and so is exactly the last byte of the text.
    const auto four = GlyphsOf(needLayout, need.size() - 1, need.size());
    ASSERT_EQ(four.size(), 1u);
    // Exact comparison of floats is right here: MinX returns one of the stored x values unchanged,
    // and the digit's own glyph is among those it looks at.
    EXPECT_EQ(four[0]->x, MinX(GlyphsOf(needLayout, 0, need.size())));

    // A Latin name in an Arabic card keeps its own order, at the left of its label.
    const std::string card = Tables().Get("heroInfoHero[0]", arabic);
    const std::string firstLine = card.substr(0, card.find('\n'));
    const std::size_t name = firstLine.find("Max");
    ASSERT_NE(name, std::string::npos);
    const TextLayout cardLayout = layouter.Layout(firstLine, StyleOf(arabic, FontRole::B));
    // M is the first byte of "Max" and x the third, hence name and name + 2. Each must have a
    // glyph of its own, or there would be no two positions to compare.
    const auto m = GlyphsOf(cardLayout, name, name + 1), x = GlyphsOf(cardLayout, name + 2, name + 3);
    ASSERT_EQ(m.size(), 1u);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_LT(m[0]->x, x[0]->x);
    // The second range runs to the end of the line, so whatever follows the name must stand left
    // of the label too.
    EXPECT_GT(MinX(GlyphsOf(cardLayout, 0, name)), MaxX(GlyphsOf(cardLayout, name, firstLine.size())));
}

// Characters that must not begin a line in Japanese and Chinese (closing marks, small kana, the
// prolonged sound mark) and those that must not end one (opening marks).
constexpr std::u32string_view kNoLineStart =
    U"、。，．,.！？!?）)」』】〕〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々・：；:;";
constexpr std::u32string_view kNoLineEnd = U"（(「『【〔〈《";

TEST(ScriptLayout, JapaneseAndChineseLinesBreakWhereThoseLanguagesAllow) {
    TextLayouter layouter(SharedFonts());
    for (std::string_view code : {"JP", "CN"}) {
        const int language = Index(code);
        if (!HaveFamily(LookOf(language).fontFamily)) GTEST_SKIP() << "no CJK font";
        int wrapped = 0;
        // At 24 pixels a full-width character is about 24 wide, so the widths hold roughly 5, 7
        // and 11 of them. Different widths put the breaks at different characters of the same
        // text.
        for (const std::string& key : Tables().Table(language).keys())
            for (float width : {120.0f, 190.0f, 270.0f}) {
                const TextLayout layout =
                    layouter.Layout(Tables().Get(key, language), StyleOf(language, FontRole::B, width));
                // Writing i + 1 < size() instead of i < size() - 1 matters for a layout without
                // lines, where the unsigned subtraction would wrap round.
                for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
                    const TextLine& line = layout.lines[i];
                    const TextLine& next = layout.lines[i + 1];
                    // The rules bind the breaks the layouter chose, not those written in the text.
                    // Testing begin for 0 first keeps next.begin - 1 from wrapping.
                    if (next.begin == 0 || layout.text[next.begin - 1] == '\n') continue;  // a written break
                    ++wrapped;
                    // This decodes from the line's start to the end of the whole text, but just
                    // the first character is looked at.
                    const auto head = CodePoints(std::string_view(layout.text).substr(next.begin));
                    const auto tail =
                        CodePoints(std::string_view(layout.text).substr(line.begin, line.end - line.begin));
                    ASSERT_FALSE(head.empty());
                    EXPECT_EQ(kNoLineStart.find(head.front()), std::u32string_view::npos)
                        << code << " " << key << " at " << width << ": a line starts with a closing mark: "
                        << std::string_view(layout.text).substr(next.begin, 6);
                    // A line may hold no characters, and back() on an empty vector is undefined.
                    if (!tail.empty()) {
                        EXPECT_EQ(kNoLineEnd.find(tail.back()), std::u32string_view::npos)
                            << code << " " << key << " at " << width << ": a line ends with an opening mark";
                    }
                }
            }
        // Without a minimum the test would pass even if nothing had ever wrapped. The count starts
        // again for each language, so one cannot make up for the other.
        EXPECT_GT(wrapped, 50) << code << ": the notes wrap without spaces";
    }
}

bool IsHangul(char32_t c) {
    // This is the block of whole Hangul syllables; single jamo lie outside it and do not count.
    return c >= 0xAC00 && c <= 0xD7AF;
}

TEST(ScriptLayout, KoreanLinesBreakBetweenWords) {
    const int korean = Index("KR");
    if (!HaveFamily(LookOf(korean).fontFamily)) GTEST_SKIP() << "no CJK font";
    TextLayouter layouter(SharedFonts());
    int wrapped = 0;
    for (const std::string& key : Tables().Table(korean).keys())
        for (float width : {190.0f, 270.0f}) {
            const TextLayout layout =
                layouter.Layout(Tables().Get(key, korean), StyleOf(korean, FontRole::B, width));
            for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
                const std::uint32_t at = layout.lines[i + 1].begin;
                if (at == 0 || layout.text[at - 1] == '\n') continue;
                ++wrapped;
                // Steps back from the byte before the break to the start of its character: UTF-8
                // continuation bytes have the form 10xxxxxx. With a three-byte syllable in bytes 6
                // to 8 and a line starting at 9, back goes 8, 7, 6.
                std::size_t back = at - 1;
                while (back > 0 && (static_cast<unsigned char>(layout.text[back]) & 0xC0) == 0x80)
                    --back;
                // DecodeUtf8 moves the index it is given, so both calls work on copies and leave
                // back and at as they were.
                std::size_t at2 = back;
                const char32_t before = DecodeUtf8(layout.text, at2);
                std::size_t at3 = at;
                const char32_t after = DecodeUtf8(layout.text, at3);
                // Two syllables with nothing between them at a break mean a cut word. A break next
                // to a space, a digit or a punctuation mark passes.
                EXPECT_FALSE(IsHangul(before) && IsHangul(after))
                    << key << " at " << width << ": a word is cut at line " << i + 1;
            }
        }
    EXPECT_GT(wrapped, 20);
}

TEST(ScriptLayout, VietnameseMarksSitOnTheirLetters) {
    const int vietnamese = Index("VN");
    int marks = 0;
    for (const std::string& key : Tables().Table(vietnamese).keys()) {
        const std::string text = Tables().Get(key, vietnamese);
        for (FontRole role : {FontRole::A, FontRole::B}) {
            const TextStyle style = StyleOf(vietnamese, role);
            // Shapes the text directly, without a layouter, because the check needs each glyph's
            // own advance and offset.
            const auto glyphs = ShapeText(SharedFonts(), text, style.font, 24, "vi");
            float pen = 0, basePen = 0, baseAdvance = 0;
            for (const ShapedGlyph& glyph : glyphs) {
                // A glyph that does not move the pen is taken as a mark on the letter before it.
                // If a letter of advance 12 starts at 40, the pen is at 52; a mark with offset -9
                // is drawn at 43, inside the allowed 38 to 52.
                if (glyph.xAdvance == 0) {
                    ++marks;
                    const float drawnAt = pen + glyph.xOffset;
                    EXPECT_GE(drawnAt, basePen - 2) << key << ": a mark left of its letter";
                    EXPECT_LE(drawnAt, basePen + baseAdvance) << key << ": a mark right of its letter";
                } else {
                    basePen = pen;
                    baseAdvance = glyph.xAdvance;
                }
                // Marks add 0 here and leave basePen alone, so several marks in a row are all
                // measured against the same letter.
                pen += glyph.xAdvance;
            }
        }
    }
    // The tables are NFC, so most marked letters are one precomposed glyph; marks that remain are checked.
    SUCCEED() << marks << " separate marks checked";
}

}  // namespace
}  // namespace qr
