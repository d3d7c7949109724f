// The eleven language tables as the game loads them: every real table passes the check, and each kind of
// fault in a translation is a load error naming its file and line while the entry reads in English.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "game/l10n/language_tables.h"
#include "game/l10n/text_table_check.h"
#include "game/state/languages.h"
#include "game/state/modules.h"

namespace qr {
namespace {

// Puts one error on a line. The result serves both as a failure message and as the text searched
// for an expected error, and it is empty when there are no errors.
std::string Joined(const std::vector<TextTableError>& errors) {
    std::string all;
    for (const TextTableError& e : errors)
        all += e.ToString() + "\n";
    return all;
}

// Runs on the asset files themselves, so a faulty edit to a real translation fails here and the
// message lists the file and line.
TEST(LanguageTables, EveryLanguageOfTheGameLoadsWithoutAFault) {
    LanguageTables tables;
    std::vector<TextTableError> errors;
    EXPECT_TRUE(tables.Load(std::string(QR_ASSETS_DIR) + "/l10n", errors)) << Joined(errors);
    // Has to come after loading and before the texts are read, because the invite text holds a
    // placeholder until the 300 is put in.
    tables.FillPlaceholders(300, "Quillrun");
    for (int i = 0; i < Languages::kCount; ++i) {
        SCOPED_TRACE(LanguageTables::FileNameOf(i));
        EXPECT_EQ(tables.Table(i).size(), tables.Table(0).size());
        EXPECT_EQ(tables.Get("notifiTitle", i), "Quillrun");
        EXPECT_NE(tables.Get("menuNoteInvite", i).find("300"), std::string::npos);
        // The first and last mark sit at the same position, so there is no second one. A mark left
        // out altogether is a load error, as the planted faults below show.
        EXPECT_EQ(tables.Get("playWinXTimes", i).find('?'), tables.Get("playWinXTimes", i).rfind('?'));
    }
    // Fixed indexes pin the order of the language list as well as the texts: index 7 has to be the
    // Japanese table.
    EXPECT_EQ(tables.Get("menuShop", 7), "ショップ");
    EXPECT_EQ(tables.Get("heroInfoHero[6]", 3).substr(0, 10), "Name: Kiki");
}

TEST(LanguageTables, GetAnswersInTheCurrentLanguage) {
    LanguageTables tables;
    std::vector<TextTableError> errors;
    ASSERT_TRUE(tables.Load(std::string(QR_ASSETS_DIR) + "/l10n", errors)) << Joined(errors);
    // The language is a global that other tests share, so it is put back. The check in between is
    // an EXPECT, which lets a failing test still reach the restore.
    const int saved = Modules::settings.indexLanguage;
    Modules::settings.indexLanguage = Languages::IndexOfCode("FR");
    EXPECT_EQ(tables.Get("menuShop"), "BOUTIQUE");
    Modules::settings.indexLanguage = saved;
    EXPECT_EQ(tables.Get("noSuchKey"), "noSuchKey");
    EXPECT_EQ(tables.Get("menuShop", 99), "SHOP") << "an index outside the list reads as English";
}

constexpr const char* kEnglish =
    "menuTapToPlay\t\"Tap to play\"\n"
    "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} coins)</color>.\"\n"
    "playWinXTimes\t\"WIN ? TIMES\"\n"
    "menuInforEnd\t\"points, in {title}, what about you?\"\n"
    "shopPackage[0]\t\"SMALL\"\n"
    "shopPackage[1]\t\"BIG\"\n";

struct Fault {
    const char* what;
    const char* french;         // fr.txt: the English table with one fault planted
    const char* expectedError;  // a part of the error line
    const char* key;            // the entry that must read in English
    // What Get must return for key in French: the English text where that entry is at fault. An
    // extra key makes no other entry fall back, so that row holds the French text and shows that
    // good entries are kept.
    std::string englishText;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Fault's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.what;
}

class PlantedFault : public ::testing::TestWithParam<Fault> {};

TEST_P(PlantedFault, IsALoadErrorWithFileAndLineAndTheEntryReadsInEnglish) {
    const Fault& fault = GetParam();
    std::array<std::string, Languages::kCount> texts;
    // With English in all the other tables, French is the only one that can differ, which is why
    // the loop below may insist that errors name fr.txt.
    texts.fill(kEnglish);
    texts[static_cast<std::size_t>(Languages::IndexOfCode("FR"))] = fault.french;
    LanguageTables tables;
    std::vector<TextTableError> errors;
    // A false result does not empty the tables: they are still read below, with the faulty entry
    // replaced by the English one.
    EXPECT_FALSE(tables.LoadFromTexts(texts, errors)) << fault.what;
    const std::string all = Joined(errors);
    EXPECT_NE(all.find(fault.expectedError), std::string::npos) << fault.what << ":\n" << all;
    for (const TextTableError& e : errors)
        EXPECT_EQ(e.file, "fr.txt") << "only the French table is at fault: " << e.ToString();
    EXPECT_EQ(tables.Get(fault.key, Languages::IndexOfCode("FR")), fault.englishText) << fault.what;
}

INSTANTIATE_TEST_SUITE_P(
    LanguageTables, PlantedFault,
    ::testing::Values(Fault{"a missing key",
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} pièces)</color>.\"\n"
                            "playWinXTimes\t\"? VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\n",
                            "fr.txt: missing key menuTapToPlay (en.txt:1 has it)", "menuTapToPlay",
                            "Tap to play"},
                      Fault{"a row too few",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} pièces)</color>.\"\n"
                            "playWinXTimes\t\"? VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\n",
                            "fr.txt:5: shopPackage has 1 rows, the English has 2", "shopPackage[1]", "BIG"},
                      Fault{"a colour tag never closed",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} pièces).\"\n"
                            "playWinXTimes\t\"? VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\n",
                            "fr.txt:2: menuNoteInvite: a <color> tag is never closed", "menuNoteInvite",
                            "Invite <color=green>({coinBonusInvite} coins)</color>."},
                      Fault{"a colour no widget knows",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=grean>({coinBonusInvite} pièces)</color>.\"\n"
                            "playWinXTimes\t\"? VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\n",
                            "fr.txt:2: menuNoteInvite: the colour tag <color=grean>", "menuNoteInvite",
                            "Invite <color=green>({coinBonusInvite} coins)</color>."},
                      Fault{"a misspelt placeholder",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvit} pièces)</color>.\"\n"
                            "playWinXTimes\t\"? VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\n",
                            "fr.txt:2: menuNoteInvite: {coinBonusInvite} appears 0 times", "menuNoteInvite",
                            "Invite <color=green>({coinBonusInvite} coins)</color>."},
                      Fault{"the number mark twice",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} pièces)</color>.\"\n"
                            "playWinXTimes\t\"? VICTOIRES ?\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\n",
                            "fr.txt:3: playWinXTimes: the \"?\" a number replaces must appear exactly once",
                            "playWinXTimes", "WIN ? TIMES"},
                      Fault{"the number mark left out",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} pièces)</color>.\"\n"
                            "playWinXTimes\t\"VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\n",
                            "fr.txt:3: playWinXTimes: the \"?\"", "playWinXTimes", "WIN ? TIMES"},
                      Fault{"a key the English lacks",
                            "menuTapToPlay\t\"Touche pour jouer\"\n"
                            "menuNoteInvite\t\"Invite <color=green>({coinBonusInvite} pièces)</color>.\"\n"
                            "playWinXTimes\t\"? VICTOIRES\"\n"
                            "menuInforEnd\t\"points, in {title}, what about you?\"\n"
                            "shopPackage[0]\t\"PETIT\"\nshopPackage[1]\t\"GRAND\"\nmenuTapTooPlay\t\"x\"\n",
                            "fr.txt:7: key menuTapTooPlay is not in en.txt", "menuTapToPlay",
                            "Touche pour jouer"}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        // GoogleTest needs unique names without spaces or punctuation, so "a row too few" becomes
        // arowtoofew. Two descriptions that differ only in the dropped characters would clash.
        std::string name;
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// A number mark stands at the start of the text or after a space, while the one in "you?" follows
// a letter. Without this distinction an ordinary question would fall under the rule that the mark
// appears exactly once.
TEST(LanguageTables, AQuestionThatEndsAWordIsNotANumberMark) {
    EXPECT_TRUE(HasNumberMark("WIN ? TIMES"));
    EXPECT_TRUE(HasNumberMark("?回勝利"));
    EXPECT_FALSE(HasNumberMark("what about you?"));
}

}  // namespace
}  // namespace qr
