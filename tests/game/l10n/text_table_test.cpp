#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/l10n/text_api.h"
#include "game/l10n/text_table.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

TEST(TextTable, ParsesEscapesAndNamesTheLineOfABadEntry) {
    TextTable table;
    std::vector<TextTableError> errors;
    EXPECT_FALSE(
        table.Parse("# comment\n"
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

TEST(TextTable, InstalledTableAnswersAndMissingKeysReadAsThemselves) {
    TextTable table;
    std::vector<TextTableError> errors;
    ASSERT_TRUE(table.Load(std::string(QR_ASSETS_DIR) + "/l10n/en.txt", errors)) << errors.front().ToString();
    table.FillPlaceholders(300, "Quillrun");
    TextTable::Install(&table);
    EXPECT_EQ(TextApi::Get("playKeyNeed"), "NEED KEYS:");
    EXPECT_NE(TextApi::Get("menuNoteInvite").find("(300 coins/ friend)"), std::string::npos);
    EXPECT_EQ(TextApi::Get("menuInforEnd"), "points, in Quillrun, what about you?");
    EXPECT_EQ(TextApi::Get("noSuchKey"), "noSuchKey");
    TextTable::Install(nullptr);
    EXPECT_EQ(TextApi::Get("playKeyNeed"), "playKeyNeed");
}

TEST(TextTable, WhatIsNoTableIsAnErrorOnLineZero) {
    testing::TempDir dir;
    std::ofstream(dir / "big.txt") << "key\t\"text\"\n" << std::string(TextTable::kMaxFileBytes, '#');
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.Path().string(), dir.Path().string() + ":0: is a folder, not a text table"},
        {(dir / "big.txt").string(), (dir / "big.txt").string() + ":0: larger than 1024 KiB; not read"},
        {(dir / "none.txt").string(), (dir / "none.txt").string() + ":0: cannot be opened"},
    };
    for (const auto& c : cases) {
        TextTable table;
        std::vector<TextTableError> errors;
        EXPECT_FALSE(table.Load(c.path, errors)) << c.path;
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_EQ(errors[0].ToString(), c.error);
        EXPECT_EQ(table.size(), 0u);
    }
}

TEST(TextTable, MessagesQuoteOnlyTheStartOfALongKey) {
    const std::string key(100000, 'k');
    TextTable table;
    std::vector<TextTableError> errors;
    table.Parse(key + "\t\"a\"\n" + key + "\t\"b\"\n", "en.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "en.txt:2: key \"" + std::string(32, 'k') + "...\" appears twice; the first stays");
}

}  // namespace
}  // namespace qr
