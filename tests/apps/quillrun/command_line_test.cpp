// The command line's --language flag: a language's short code in any case, nothing else.
#include <gtest/gtest.h>

#include "apps/quillrun/command_line.h"

namespace qr {
namespace {

TEST(CommandLine, LanguageTakesAShortCodeInAnyCase) {
    std::string error;
    auto line = ParseCommandLine({"--language", "sa"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->language, "SA");
    EXPECT_TRUE(ParseCommandLine({}, error)->language.empty()) << "without the flag the saved language stays";
    EXPECT_FALSE(ParseCommandLine({"--language", "english"}, error));
    EXPECT_NE(error.find("EN RU FR DE ES PT SA JP KR CN VN"), std::string::npos) << error;
    EXPECT_FALSE(ParseCommandLine({"--language"}, error));
    EXPECT_EQ(error, "--language needs a value");
}

}  // namespace
}  // namespace qr
