/*
 * Checks how a font request by language or family name ends in a usable face, and what happens
 * when it cannot. Most lookups use the shared library, while the failure cases build their own
 * from settings that name an override folder and say whether system fonts may be used. Log
 * captures are part of the checks, because a fallback must be reported as well as work. The last
 * case carries the missing font through to layout.
 */
#include "engine/text/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/log.h"
#include "engine/text/text_layout.h"
#include "tests/engine/text/shared_fonts.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using testing::SharedFonts;

// For every language role A is the bold face and role B the regular face of the same family, and
// BoldOf has to lead from the second to the first.
TEST(FontLibrary, FindsTheNotoFamiliesOfEveryLanguage) {
    FontLibrary& fonts = SharedFonts();
    for (const char* tag : {"en", "ru", "fr", "de", "es", "pt", "ar", "ja", "ko", "zh", "vi"}) {
        SCOPED_TRACE(tag);
        const FontId a = fonts.FindForLanguage(tag, FontRole::A);
        const FontId b = fonts.FindForLanguage(tag, FontRole::B);
        ASSERT_TRUE(fonts.Valid(a));
        ASSERT_TRUE(fonts.Valid(b));
        EXPECT_EQ(fonts.Info(a).family, FontLibrary::FamilyForLanguage(tag));
        EXPECT_TRUE(fonts.Info(a).bold);
        EXPECT_FALSE(fonts.Info(b).bold);
        EXPECT_EQ(fonts.BoldOf(b), a);
    }
}

TEST(FontLibrary, MissingFamilyFallsBackToASansFaceWithALogLine) {
    FontLibrary fonts{FontSettings{}};
    LogCapture log;
    const FontId font = fonts.Find("Quillrun No Such Family");
    ASSERT_TRUE(fonts.Valid(font));
    EXPECT_TRUE(log.Contains("font 'Quillrun No Such Family' not found")) << log.Text();
    EXPECT_TRUE(fonts.HasGlyph(font, U'A'));
    // Asked again: the same answer, without another line.
    LogCapture again;
    // The name is now in lower case, so this shows both that case does not matter and that the
    // earlier answer is remembered: a new search would have logged the missing font again.
    EXPECT_EQ(fonts.Find("quillrun no such family"), font);
    EXPECT_FALSE(again.Contains("not found"));
}

TEST(FontLibrary, OverrideFolderComesFirstAndNoFontAtAllIsSurvivable) {
    // A real font file is needed for the override folder, so its path is taken from whatever the
    // shared library found on this machine.
    const std::string notoPath = SharedFonts().Info(SharedFonts().Find("Noto Sans")).path;
    testing::TempDir folder;
    // The new file name has nothing to do with the family, so finding "Noto Sans" below proves
    // that the name is read from inside the font.
    std::filesystem::copy_file(notoPath, folder / "Mine.ttf");
    // The broken file sits one level down; its name in the log shows that subfolders are searched
    // and that a bad file does not end the scan.
    std::filesystem::create_directory(folder / "junk");
    {
        std::FILE* junk = std::fopen((folder / "junk" / "broken.ttf").c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a font", junk);
        // Closing flushes the text to disk before the library scans the folder.
        std::fclose(junk);
    }

    LogCapture log;
    // With false the system fonts are left out, so the copied file is the only face and every
    // request has to end there.
    FontLibrary fonts{FontSettings{folder.Path().string(), false}};
    const FontId regular = fonts.Find("Noto Sans");
    ASSERT_TRUE(fonts.Valid(regular));
    EXPECT_EQ(fonts.Info(regular).path, (folder / "Mine.ttf").string());
    EXPECT_EQ(fonts.Find("Noto Sans", true), regular);   // only the regular weight is there
    EXPECT_EQ(fonts.Find("Noto Sans CJK JP"), regular);  // missing: any face there is
    EXPECT_TRUE(log.Contains("broken.ttf")) << log.Text();
    EXPECT_TRUE(log.Contains("font 'Noto Sans CJK JP' not found")) << log.Text();

    // A folder that does not exist: said once, then the system fonts answer.
    FontLibrary missing{FontSettings{(folder / "nowhere").string(), true}};
    EXPECT_TRUE(log.Contains("does not exist"));
    EXPECT_TRUE(missing.Valid(missing.Find("Noto Sans")));

    // No fonts anywhere: no font id, an error line, and layout yields nothing instead of crashing.
    testing::TempDir empty;
    FontLibrary none{FontSettings{empty.Path().string(), false}};
    EXPECT_EQ(none.Find("Noto Sans"), kNoFont);
    EXPECT_TRUE(log.Contains("no other font is available"));
    TextLayouter layouter(none);
    TextStyle style;
    // The style names no font, and the library has none to offer. The tags are still parsed, so
    // the text comes back as "Go" with no glyphs.
    const TextLayout layout = layouter.Layout("<color=green>Go</color>", style);
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(layout.text, "Go");
}

}  // namespace
}  // namespace qr
