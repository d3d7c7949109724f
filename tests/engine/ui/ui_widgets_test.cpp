// The input field's UTF-8 editing, the gradient effect, and fills as drawn geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/gradient.h"
#include "engine/ui/input_field.h"
#include "tests/engine/ui/ui_fixture.h"

namespace qr {
namespace {

TEST(UiInputField, EditsWholeCharactersAndKeepsTheLimit) {
    testing::UiWorld u;
    GameObject* o = u.Widget("Name", {0.5f, 0.5f}, {}, {200, 40});
    auto* field = o->AddComponent<ui::InputField>();
    auto* shown = o->AddComponent<ui::Text>();
    field->textComponent = shown;
    field->characterLimit = 5;
    std::string heard;
    field->AddValueChangedListener([&](const std::string& t) { heard = t; });

    EXPECT_TRUE(field->InsertText("añ日"));  // 1 + 2 + 3 bytes
    EXPECT_EQ(field->text(), "añ日");
    EXPECT_EQ(field->caretPosition(), 6u);
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->text(), "añ");
    field->MoveCaretLeft();
    EXPECT_EQ(field->caretPosition(), 1u);  // before ñ, not inside it
    EXPECT_TRUE(field->Delete());
    EXPECT_EQ(field->text(), "a");
    // Bad bytes are cleaned, control characters dropped, the limit of 5 characters kept.
    field->SetCaretPosition(1);
    EXPECT_TRUE(field->InsertText("\xff\n😀bcdef"));
    EXPECT_EQ(field->text(), "a?😀bc");
    EXPECT_EQ(ui::CountCharacters(field->text()), 5u);
    EXPECT_FALSE(field->InsertText("z"));
    EXPECT_EQ(heard, "a?😀bc");
    EXPECT_EQ(shown->text(), "a?😀bc");
    // Backspace from the end through the 4-byte emoji leaves no half character.
    field->SetCaretPosition(field->text().size() - 2);  // after the emoji
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->text(), "a?bc");
}

TEST(UiInputField, PressFocusesAndTypingGoesToIt) {
    testing::UiWorld u;
    GameObject* o = u.Widget("Name", {0.5f, 0.5f}, {}, {200, 40});
    auto* field = o->AddComponent<ui::InputField>();
    std::string ended;
    field->AddEndEditListener([&](const std::string& t) { ended = t; });
    u.ui->PointerDown({240, 400}, {480, 800});
    u.ui->PointerUp({240, 400}, {480, 800});
    ASSERT_EQ(u.ui->focused(), field);
    u.ui->TextInput("Đức");
    u.ui->KeyBackspace();
    u.ui->KeySubmit();
    EXPECT_EQ(ended, "Đứ");
    EXPECT_EQ(u.ui->focused(), nullptr);
}

TEST(UiGradient, BlendsFromEndAtTheBottomToStartAtTheTop) {
    std::vector<ui::UiVertex> v = {{{0, 0}, {}, {}}, {{0, 10}, {}, {}}, {{5, 5}, {}, {}}};
    const ui::Color32 white{255, 255, 255, 255}, orange{255, 150, 0, 255};
    ui::ApplyGradient(v, ui::GradientType::Vertical, 0, white, orange);
    EXPECT_EQ(ui::Color32::From(v[0].color), orange);
    EXPECT_EQ(ui::Color32::From(v[1].color), white);
    EXPECT_NEAR(v[2].color.b, 0.5f, 0.01f);
    // Horizontal uses x (0..5 here); an offset of 0.5 takes half a turn off every t, so the right edge
    // shows the colour halfway and the left the end colour.
    ui::ApplyGradient(v, ui::GradientType::Horizontal, 0.5f, white, orange);
    EXPECT_NEAR(v[2].color.b, 0.5f, 0.01f);
    EXPECT_EQ(ui::Color32::From(v[0].color), orange);
}

// The area the drawn triangles cover, in canvas units.
float Area(std::span<const ui::UiVertex> v) {
    // Quads and fans are drawn with indices; their outlines are convex, so the vertex list of a single
    // filled widget traced as a fan from its first vertex gives its area.
    float area = 0;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        const Vec2 a = v[0].position, b = v[i].position, c = v[i + 1].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(UiFill, FilledPartOfBarsAndRings) {
    struct Case {
        ui::FillMethod method;
        float amount;
        // Of a 100 x 100 picture. The sweep cuts the square, not a circle: 0.6 of a turn from the top is
        // the right half plus a triangle of 50 × 50·tan 36° / 2 beyond the bottom.
        float area;
    };
    const Case cases[] = {
        {ui::FillMethod::Horizontal, 0.25f, 2500}, {ui::FillMethod::Vertical, 0.5f, 5000},
        {ui::FillMethod::Radial360, 0.25f, 2500},  {ui::FillMethod::Radial360, 0.6f, 5908.18f},
        {ui::FillMethod::Radial360, 1.0f, 10000},  {ui::FillMethod::Horizontal, 0.0f, 0}};
    for (const Case& c : cases) {
        testing::UiWorld u;
        u.ui->drawWithoutGpu = true;
        auto* image = u.Widget("Ring", {0.5f, 0.5f}, {}, {100, 100})->AddComponent<ui::Image>();
        image->sprite = "Circle";
        image->fillMethod = c.method;
        image->SetFillAmount(c.amount);
        u.world.Step(1.0f / 60);
        EXPECT_NEAR(Area(u.ui->lastVertices()), c.area, 1.0f)
            << static_cast<int>(c.method) << " " << c.amount;
    }
    // The amount is kept within 0..1.
    ui::Image image;
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace qr
