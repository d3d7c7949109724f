// A text's own language and the measure of a text: a label may be drawn in a language other than the
// canvas's (its fonts and shaping), and MeasureText answers what the drawing pass lays out.
#include <gtest/gtest.h>

#include "engine/text/font_library.h"
#include "engine/ui/text_render_cache.h"
#include "tests/engine/ui/ui_fixture.h"

namespace qr {
namespace {

ui::Text* Label(testing::UiWorld& u, const char* name, std::string text, Vec2 size, int fontSize = 24) {
    auto* label = u.Widget(name, {0.5f, 0.5f}, {}, size)->AddComponent<ui::Text>();
    label->SetText(std::move(text));
    label->fontSize = fontSize;
    return label;
}

std::string FamilyOfFirstGlyph(const ui::Text& text) {
    if (!text.renderCache || text.renderCache->layout.glyphs.empty()) return "";
    return testing::SharedFonts().Info(text.renderCache->layout.glyphs.front().font).family;
}

TEST(UiTextLanguage, ATextInItsOwnLanguageTakesThatLanguagesFont) {
    testing::UiWorld u;
    u.ui->drawWithoutGpu = true;
    u.ui->SetLanguage("ko");
    ui::Text* canvasLanguage = Label(u, "Canvas", "日本語", {200, 40});
    ui::Text* ownLanguage = Label(u, "Own", "日本語", {200, 40});
    ownLanguage->language = "ja";
    u.world.Step(1.0f / 60);
    if (FamilyOfFirstGlyph(*canvasLanguage).find("CJK") == std::string::npos)
        GTEST_SKIP() << "no CJK font on this machine";
    EXPECT_EQ(FamilyOfFirstGlyph(*canvasLanguage), "Noto Sans CJK KR");
    EXPECT_EQ(FamilyOfFirstGlyph(*ownLanguage), "Noto Sans CJK JP");

    // Changing the language of the text lays it out again.
    ownLanguage->language = "ko";
    u.world.Step(1.0f / 60);
    EXPECT_EQ(FamilyOfFirstGlyph(*ownLanguage), "Noto Sans CJK KR");
}

TEST(UiTextLanguage, MeasureTextAnswersWhatTheDrawingLaysOut) {
    testing::UiWorld u;
    u.ui->drawWithoutGpu = true;
    ui::Text* line = Label(u, "Line", "SETTINGS", {300, 40});
    ui::Text* longer = Label(u, "Longer", "SETTINGS SETTINGS", {300, 40});
    u.world.Step(1.0f / 60);
    const ui::TextExtent one = u.ui->MeasureText(*line, {300, 40});
    const ui::TextExtent two = u.ui->MeasureText(*longer, {300, 40});
    EXPECT_EQ(one.lines, 1);
    EXPECT_GT(one.width, 50);
    EXPECT_GT(two.width, one.width * 1.8f);
    EXPECT_NEAR(one.width, line->renderCache->layout.lines.front().width / u.ui->pixelsPerUnit(), 0.01f);

    // Wrapping: the same words in a narrow box take more lines, each within the box.
    longer->wrap = true;
    const ui::TextExtent wrapped = u.ui->MeasureText(*longer, {one.width + 10, 100});
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, one.width + 10);
    EXPECT_GT(wrapped.height, one.height * 1.5f);
    EXPECT_EQ(u.ui->MeasureText(*Label(u, "Empty", "", {10, 10}), {10, 10}).lines, 0);
}

TEST(UiTextLanguage, BestFitShrinksATextToItsRectButNotBelowItsFloor) {
    testing::UiWorld u;
    u.ui->drawWithoutGpu = true;
    ui::Text* label = Label(u, "Label", "HINTERGRUNDMUSIK", {200, 40}, 28);
    const float natural = u.ui->MeasureText(*label, {1000, 100}).width;
    ASSERT_GT(natural, 200) << "the caption is wider than its rect at its own size";
    label->minFontSize = 18;
    const ui::TextExtent fitted = u.ui->MeasureText(*label, {200, 40});
    EXPECT_LE(fitted.width, 200.5f);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.fontSize, 28);
    EXPECT_GE(fitted.fontSize, 18);
    u.world.Step(1.0f / 60);
    EXPECT_EQ(label->renderCache->layout.pixelSize,
              static_cast<int>(fitted.fontSize * u.ui->pixelsPerUnit()));

    label->minFontSize = 27;  // a floor it cannot fit at: drawn at the floor, and too wide
    EXPECT_EQ(u.ui->MeasureText(*label, {200, 40}).fontSize, 27);
    EXPECT_GT(u.ui->MeasureText(*label, {200, 40}).width, 200);
    EXPECT_FALSE(u.ui->MeasureText(*label, {200, 40}).fits);
    label->minFontSize = 0;
    EXPECT_EQ(u.ui->MeasureText(*label, {200, 40}).fontSize, 28) << "without a floor the size stays";
}

}  // namespace
}  // namespace qr
