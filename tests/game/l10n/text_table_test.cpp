/*
 * Feeds tables of keys and quoted texts to TextTable, from strings, from the game's own files and
 * from paths that hold no usable table, and checks both the entries and the errors reported. Parse
 * takes the text itself, while Load goes through the file system; placeholders are filled after
 * loading and before the filled texts are compared. KeysOf reads the same files a second, simpler
 * way, so the parser is not the sole judge of which keys a file holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

TEST(TextTable, TheGamesTableAnswersAndMissingKeysReadAsThemselves) {
    TextTable table;
    std::vector<TextTableError> errors;
    ASSERT_TRUE(table.Load(std::string(QR_ASSETS_DIR) + "/l10n/en.txt", errors)) << errors.front().ToString();
    table.FillPlaceholders(300, "Quillrun");
    // Read through the interface, a missing key comes back as its own name, while Find on the
    // table answers with nullptr.
    const ITexts& texts = table;
    EXPECT_EQ(texts.Get("playKeyNeed"), "NEED KEYS:");
    EXPECT_NE(texts.Get("menuNoteInvite").find("(300 coins/ friend)"), std::string::npos);
    EXPECT_EQ(texts.Get("menuInforEnd"), "points, in Quillrun, what about you?");
    EXPECT_EQ(texts.Get("noSuchKey"), "noSuchKey");
}

// The keys of a table file, in file order, read the simple way: the text before the tab of each entry line.
std::vector<std::string> KeysOf(const std::filesystem::path& path) {
    std::vector<std::string> keys;
    std::ifstream file(path);
    // On a line without a tab find gives npos and substr keeps the whole line, so a malformed line
    // turns up as an odd key and the comparison with English fails.
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.front() != '#') keys.push_back(line.substr(0, line.find('\t')));
    return keys;
}

TEST(TextTable, EveryLanguageTableParsesAndHoldsExactlyTheEnglishKeys) {
    const std::filesystem::path dir = std::filesystem::path(QR_ASSETS_DIR) / "l10n";
    const std::vector<std::string> englishKeys = KeysOf(dir / "en.txt");
    ASSERT_FALSE(englishKeys.empty());
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt") continue;
        ++languages;
        SCOPED_TRACE(entry.path().filename().string());
        TextTable table;
        std::vector<TextTableError> errors;
        EXPECT_TRUE(table.Load(entry.path().string(), errors)) << errors.front().ToString();
        EXPECT_EQ(KeysOf(entry.path()), englishKeys) << "same keys in the same order as en.txt";
        // A key written twice would appear twice in KeysOf but once in the table, so the sizes
        // would differ.
        EXPECT_EQ(table.size(), englishKeys.size());
        table.FillPlaceholders(300, "Quillrun");
        ASSERT_NE(table.Find("notifiTitle"), nullptr);
        EXPECT_EQ(*table.Find("notifiTitle"), "Quillrun");
        ASSERT_NE(table.Find("menuNoteInvite"), nullptr);
        EXPECT_NE(table.Find("menuNoteInvite")->find("300"), std::string::npos);
    }
    // en.txt is counted too, so 2 means at least one translation was compared.
    EXPECT_GE(languages, 2);
}

TEST(TextTable, WhatIsNoTableIsAnErrorOnLineZero) {
    testing::TempDir dir;
    // The valid first line takes the file past the limit, and the size check below shows that not
    // even this entry is kept. The stream is a temporary, closed at the end of the statement, so
    // the file is complete before Load opens it.
    std::ofstream(dir / "big.txt") << "key\t\"text\"\n" << std::string(TextTable::kMaxFileBytes, '#');
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.Path().string(), dir.Path().string() + ": is a folder, not a text table"},
        {(dir / "big.txt").string(), (dir / "big.txt").string() + ": larger than 1024 KiB; not read"},
        {(dir / "none.txt").string(), (dir / "none.txt").string() + ": cannot be opened"},
    };
    for (const auto& c : cases) {
        TextTable table;
        std::vector<TextTableError> errors;
        EXPECT_FALSE(table.Load(c.path, errors)) << c.path;
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_EQ(errors[0].ToString(), c.error) << "a whole-file error names no line";
        EXPECT_EQ(errors[0].line, 0);
        EXPECT_EQ(table.size(), 0u);
    }
}

TEST(TextTable, MessagesQuoteOnlyTheStartOfALongKey) {
    const std::string key(100000, 'k');
    TextTable table;
    std::vector<TextTableError> errors;
    // The first line is a good entry despite its key of 100000 letters; just the repeat is an
    // error, and its message keeps 32 of them.
    table.Parse(key + "\t\"a\"\n" + key + "\t\"b\"\n", "en.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "en.txt:2: key \"" + std::string(32, 'k') + "...\" appears twice; the first stays");
}

}  // namespace
}  // namespace qr
