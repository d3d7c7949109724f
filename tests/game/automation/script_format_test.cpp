// Reading script files: what is no script is refused with a message naming the file, and messages quote
// only the start of a bad word.
#include "game/automation/script_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using qr::testing::TempDir;

TEST(ScriptFile, WhatIsNoScriptIsRefusedAndNamed) {
    TempDir dir;
    std::ofstream(dir / "at-the-limit.txt") << "tap\n" << std::string(kMaxScriptBytes - 4, '#');
    std::ofstream(dir / "past-the-limit.txt") << "tap\n" << std::string(kMaxScriptBytes - 3, '#');
    std::ofstream(dir / "run.txt") << "tap\n\nwait 1\njmp 4\n";
    const std::string folder = dir.Path().string();
    const struct {
        std::string path;
        std::string error;  // empty: the script loads
    } cases[] = {
        {"", "no script file was named"},
        {folder, folder + ": a folder, not a script"},
        {"/dev/zero", "/dev/zero: larger than 256 KiB; a script is a short text"},
        {(dir / "past-the-limit.txt").string(),
         (dir / "past-the-limit.txt").string() + ": larger than 256 KiB"},
        {(dir / "at-the-limit.txt").string(), ""},
        {(dir / "run.txt").string(), (dir / "run.txt").string() + ": line 4: unknown command \"jmp\""},
        {(dir / "missing.txt").string(), "cannot read the script \"" + (dir / "missing.txt").string() + "\""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto script = LoadScriptFile(c.path, error);
        if (c.error.empty()) {
            ASSERT_TRUE(script) << c.path << ": " << error;
            EXPECT_EQ(script->file, c.path);
            EXPECT_EQ(script->events.size(), 2u);
        } else {
            EXPECT_FALSE(script) << c.path;
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error.substr(0, 200);
        }
    }
}

TEST(ScriptFile, MessagesQuoteOnlyTheStartOfABadWord) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {std::string(100000, 'j'), "line 1: unknown command \"" + std::string(32, 'j') + "...\""},
        {"swipe " + std::string(5000, 'l'),
         "line 1: unknown swipe direction \"" + std::string(32, 'l') + "...\" (left, right, up, down)"},
        {std::string("ju\0mp\x1b", 6), "line 1: unknown command \"ju?mp?\""},
        // 31 ASCII bytes and a two-byte letter: cut before the letter, not through it.
        {std::string(31, 'a') + "\xc3\xa9" + "tail",
         "line 1: unknown command \"" + std::string(31, 'a') + "...\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

// "type" gives the focused text field the rest of its line, one space between the words.
TEST(ScriptFile, TypeTakesTheRestOfTheLine) {
    std::string error;
    auto script = ParseScript("tap 240 500\ntype  Mia   Rose  # a name\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 3u);
    EXPECT_EQ(script->events[2].type, ScriptEvent::Type::Type);
    EXPECT_EQ(script->events[2].name, "Mia Rose");
    EXPECT_FALSE(ParseScript("type\n", error));
    EXPECT_EQ(error, "line 1: type needs the text to type, such as: type Mia");
    EXPECT_FALSE(ParseScript("type " + std::string(300, 'x') + "\n", error));
}

}  // namespace
}  // namespace qr
