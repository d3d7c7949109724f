// `quillrun --language CODE` on the real binary: the game starts in that language, keeps it at the next
// start without the flag even under another system language, and refuses a code no language has.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// The last language the output reports, or an empty string if there is none. The searched text is
// 12 characters long, so `"language":"JP"` gives the two letters after it, JP.
std::string LanguageOfRun(const std::string& output) {
    const std::size_t at = output.rfind("\"language\":\"");
    return at == std::string::npos ? "" : output.substr(at + 12, 2);
}

TEST(LanguageFlag, StartsInThatLanguageAndKeepsIt) {
    testing::TempDir dir;
    const std::string script = (dir / "menu.txt").string();
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game reads it.
    std::ofstream(script) << "scene MainGame\nwait 0.5\n";
    const std::string game = std::string(QUILLRUN_BINARY) + " --headless --script " + script +
                             " --data-dir " + (dir / "data").string();
    // French as the system language and Japanese by flag: a JP result can come only from the flag.
    // The second run shares the data folder but has German around it, so JP there can come only
    // from what was saved.
    const auto first = testing::RunCommand("LC_ALL=fr_FR.UTF-8 " + game + " --language jp 2>&1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(LanguageOfRun(first.output), "JP") << first.output;
    const auto second = testing::RunCommand("LC_ALL=de_DE.UTF-8 " + game + " 2>&1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(LanguageOfRun(second.output), "JP") << "the choice wins over the system language";

    // XX has the right length but is not in the list, so the refusal rests on the code itself.
    const auto bad = testing::RunCommand(std::string(QUILLRUN_BINARY) + " --language XX 2>&1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--language needs one of EN RU FR DE ES PT SA JP KR CN VN"), std::string::npos)
        << bad.output;
}

TEST(LanguageFlag, WithoutItTheFirstStartAdoptsTheSystemLanguage) {
    testing::TempDir dir;
    const std::string script = (dir / "menu.txt").string();
    std::ofstream(script) << "scene MainGame\nwait 0.5\n";
    // LC_ALL and LC_MESSAGES outrank LANG, so both are emptied to let LANG decide. The locale's
    // "vi" has to become the game's own code, VN.
    const auto run = testing::RunCommand("LC_ALL= LC_MESSAGES= LANG=vi_VN.UTF-8 " +
                                         std::string(QUILLRUN_BINARY) + " --headless --script " + script +
                                         " --data-dir " + (dir / "data").string() + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LanguageOfRun(run.output), "VN") << run.output;
}

}  // namespace
}  // namespace qr
