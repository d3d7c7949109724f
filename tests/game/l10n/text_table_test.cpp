#include <gtest/gtest.h>

#include "game/l10n/text_table.h"

namespace qr {
namespace {

TEST(TextTable, ParsesEscapesAndNamesTheLineOfABadEntry) {
    TextTable table;
    std::vector<TextTableError> errors;
    EXPECT_FALSE(table.Parse("# comment\n"
                             "playSwipeLeft\t\"Swipe left\"\r\n"
                             "playUseHoverboard\t\"Double tap to\\nuse <color=lime>HOVERBOARD</color>\"\n"
                             "broken line without a tab\n"
                             "unquoted\tSwipe\n"
                             "playSwipeLeft\t\"again\"\n",
                             "en.txt", errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].ToString(), "en.txt:4: expected KEY, a tab, then the text in quotes");
    EXPECT_EQ(errors[1].line, 5);
    EXPECT_EQ(errors[2].line, 6);
    EXPECT_EQ(*table.Find("playSwipeLeft"), "Swipe left") << "the first entry stays";
    EXPECT_EQ(*table.Find("playUseHoverboard"), "Double tap to\nuse <color=lime>HOVERBOARD</color>");
    EXPECT_EQ(table.Find("missing"), nullptr);
}

TEST(TextTable, TheGamesTableAnswersAndMissingKeysReadAsThemselves) {
    TextTable table;
    std::vector<TextTableError> errors;
    ASSERT_TRUE(table.Load(std::string(QR_ASSETS_DIR) + "/l10n/en.txt", errors)) << errors.front().ToString();
    table.FillPlaceholders(300, "Quillrun");
    const ITexts& texts = table;
    EXPECT_EQ(texts.Get("playKeyNeed"), "NEED KEYS:");
    EXPECT_NE(texts.Get("menuNoteInvite").find("(300 coins/ friend)"), std::string::npos);
    EXPECT_EQ(texts.Get("menuInforEnd"), "points, in Quillrun, what about you?");
    EXPECT_EQ(texts.Get("noSuchKey"), "noSuchKey");
}

}  // namespace
}  // namespace qr
