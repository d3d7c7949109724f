/*
 * Checks how markup is split into visible text and coloured or bold runs, and how colour values
 * are read. Each markup string goes through ParseRichText with a white base colour, and the result
 * is read by position through RunAt or from the run list itself. Positions count in the text left
 * after the tags are removed, not in the markup.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

constexpr Color kBase = Color::White();

TEST(RichText, TagsAreTakenOutAndColourTheirText) {
    const RichText rich = ParseRichText("Unlock <color=green>Stela</color> now", kBase);
    EXPECT_EQ(rich.text, "Unlock Stela now");
    // "Unlock " covers positions 0 to 6, "Stela" 7 to 11 and " now" 12 to 15, so the checks at 11
    // and 12 pin the exact end of the green run.
    ASSERT_EQ(rich.runs.size(), 3u);
    EXPECT_EQ(rich.RunAt(0).color, kBase);
    EXPECT_EQ(rich.RunAt(7).color, Color::Hex(0x008000));
    EXPECT_EQ(rich.RunAt(11).color, Color::Hex(0x008000));
    EXPECT_EQ(rich.RunAt(12).color, kBase);
    EXPECT_EQ(rich.runs.back().end, rich.text.size());
}

TEST(RichText, ColourValues) {
    struct Case {
        const char* value;
        std::optional<Color> expected;
    };
    // Three, six or eight hex digits parse; two or seven do not, nor does a name with extra
    // letters. The last pair of eight is alpha: 80 is 128, hence 128 / 255. Names ignore case.
    const Case cases[] = {
        {"green", Color::Hex(0x008000)},  {"lime", Color::Hex(0x00FF00)},
        {"orange", Color::Hex(0xFFA500)}, {"GREEN", Color::Hex(0x008000)},
        {"#FF0000", Color(1, 0, 0, 1)},   {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#fff", Color(1, 1, 1, 1)},      {"#12", std::nullopt},
        {"#GG0000", std::nullopt},        {"#1234567", std::nullopt},
        {"greenish", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseColor(c.value), c.expected);
    }
}

// Whatever is not a well-formed tag stays in the text as typed.
TEST(RichText, MalformedAndUnknownTagsStayVisible) {
    const char* kept[] = {
        "<color=#12>x", "<size=30>x</size>", "a </color> b", "<color=green",
        "1 < 2 > 0",    "<color=>x",         "<>",           "<",
    };
    for (const char* markup : kept) {
        SCOPED_TRACE(markup);
        const RichText rich = ParseRichText(markup, kBase);
        EXPECT_EQ(rich.text, markup);
        // Text alone is not enough: a rejected tag must not start a run or change the colour
        // either.
        ASSERT_EQ(rich.runs.size(), 1u);
        EXPECT_EQ(rich.runs[0].color, kBase);
    }
    // A bad colour is shown, and so is the close tag that then has nothing to close.
    EXPECT_EQ(ParseRichText("<color=#12>x</color>", kBase).text, "<color=#12>x</color>");
}

TEST(RichText, NestingUnclosedTagsAndBold) {
    // Closing the inner tag must bring back red, not the base colour, so open colours have to be
    // kept as a stack.
    const RichText nested = ParseRichText("<color=red>a<color=#0000FF>b</color>c</color>d", kBase);
    EXPECT_EQ(nested.text, "abcd");
    EXPECT_EQ(nested.RunAt(0).color, Color(1, 0, 0, 1));
    EXPECT_EQ(nested.RunAt(1).color, Color(0, 0, 1, 1));
    EXPECT_EQ(nested.RunAt(2).color, Color(1, 0, 0, 1));
    EXPECT_EQ(nested.RunAt(3).color, kBase);

    // A tag that is never closed holds to the end of the text; position 8 is the final '!'.
    const RichText open = ParseRichText("Let's <color=lime>GO!", kBase);
    EXPECT_EQ(open.text, "Let's GO!");
    EXPECT_EQ(open.RunAt(8).color, Color::Hex(0x00FF00));

    const RichText bold = ParseRichText("a<b>b</b>c", kBase);
    EXPECT_EQ(bold.text, "abc");
    EXPECT_FALSE(bold.RunAt(0).bold);
    EXPECT_TRUE(bold.RunAt(1).bold);
    EXPECT_FALSE(bold.RunAt(2).bold);

    // Even empty text keeps one run, so the run list is not empty when no letter is left.
    const RichText onlyTags = ParseRichText("<color=green></color>", kBase);
    EXPECT_EQ(onlyTags.text, "");
    ASSERT_EQ(onlyTags.runs.size(), 1u);
}

}  // namespace
}  // namespace qr
