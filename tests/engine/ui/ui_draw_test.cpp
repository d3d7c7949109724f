// Drawing: a busy HUD is one overlay draw call with the null renderer, texts are laid out again only when
// they change, and through the real GLES renderer offscreen a colour tag colours the text without being
// shown as text (skipped without GL).
#include <gtest/gtest.h>

#include "engine/app/window_driver.h"
#include "engine/render/null_backend.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/leak_check_pause.h"

namespace qr {
namespace {

TEST(UiDraw, BusyHudIsOneDrawCall) {
    testing::UiWorld u;
    // The null renderer gets no geometry by default, so the batch and quad counts below would stay
    // at 0 without this.
    u.ui->drawWithoutGpu = true;
    // Eight different sprites, partial radial fills, text and shadows are mixed on purpose, since
    // a change of any of these could split the batch.
    const char* sprites[] = {"RoundedRect", "Pill",   "IconCoin",  "Ring",
                             "IconKey",     "Circle", "IconPause", "CrackGlass"};
    std::vector<ui::Text*> texts;
    for (int i = 0; i < 40; ++i) {
        // The 40 images form a grid of eight columns and five rows, 50 and 90 apart: x runs from
        // -175 to 175 and y from -180 to 180.
        GameObject* o =
            u.Widget("W" + std::to_string(i), {0.5f, 0.5f},
                     {static_cast<float>(i % 8) * 50 - 175, static_cast<float>(i / 8) * 90 - 180}, {48, 48});
        auto* image = o->AddComponent<ui::Image>();
        image->sprite = sprites[i % 8];
        if (i % 3 == 0) {
            image->fillMethod = ui::FillMethod::Radial360;
            image->SetFillAmount(0.3f);
        }
        // Each label is a child of its image, so the 40 rounds make 80 widgets.
        GameObject* label = u.Widget("T" + std::to_string(i), {0.5f, 0.5f}, {0, -30}, {80, 24}, o);
        auto* text = label->AddComponent<ui::Text>();
        // Odd labels carry a colour tag and even ones are plain numbers, so both kinds share the
        // batch.
        text->SetText(i % 2 ? "<color=yellow>x" + std::to_string(i) + "</color>" : std::to_string(1000 * i));
        text->fontSize = 20;
        text->shadowColor = Color(0, 0, 0, 0.5f);
        texts.push_back(text);
    }
    auto& render = u.world.System<RenderSystem>();
    u.world.Step(1.0f / 60);
    EXPECT_EQ(u.ui->stats().widgets, 80u);
    EXPECT_EQ(u.ui->stats().batches, 1u);
    EXPECT_EQ(render.stats().drawCalls, 1u);  // no camera: the overlay is all there is
    EXPECT_EQ(static_cast<NullBackend&>(render.backend()).lastFrame().size(), 1u);
    EXPECT_GT(u.ui->stats().quads, 200u);

    // A second frame lays nothing out again; a changed text is laid out alone.
    u.world.Step(1.0f / 60);
    // The counter covers one frame only: it is back at 0 although the frame before laid out the
    // labels.
    EXPECT_EQ(u.ui->stats().textLayouts, 0u);
    // Only this one of the 40 texts changes, so a count above 1 would mean that unchanged texts
    // were laid out too.
    texts[3]->SetText("12345");
    u.world.Step(1.0f / 60);
    EXPECT_EQ(u.ui->stats().textLayouts, 1u);
    EXPECT_EQ(render.stats().drawCalls, 1u);
}

TEST(UiDraw, NullRendererBuildsNoGeometryUnlessAsked) {
    testing::UiWorld u;
    // The widget would be drawable, so the zero counts come from the renderer and not from an
    // empty screen.
    u.Widget("W", {0.5f, 0.5f}, {}, {48, 48})->AddComponent<ui::Image>()->sprite = "Circle";
    u.world.Step(1.0f / 60);
    EXPECT_EQ(u.ui->stats().quads, 0u);
    EXPECT_EQ(u.world.System<RenderSystem>().stats().drawCalls, 0u);
}

// ---- through the GLES renderer ----

class UiGles : public ::testing::Test {
  protected:
    // Returns false where no offscreen context can be made; a test must then skip before it draws.
    // The pixel positions in the tests below rely on the 480 by 800 size.
    bool Open() {
        WindowSettings settings;
        settings.width = 480;
        settings.height = 800;
        settings.offscreen = true;
        settings.vsync = false;
        return driver.Open(settings);
    }
    Image Frame() {
        Image image;
        // The pixels are read while the driver is still inside Frame. The callback writes into
        // this call's own image, so it has to be set anew before each frame.
        driver.onFrameDrawn = [&] { EXPECT_TRUE(world.System<RenderSystem>().ReadPixels(image)); };
        driver.Frame(1.0f / 60);
        return image;
    }
    // Columns holding text ink (bright pixels) in the image's rows [y0, y1), and whether any is red.
    struct Ink {
        // Starts inside out like an empty range, so width() gives 0 when nothing was found. Both
        // edges are inclusive, hence the + 1.
        int left = 1 << 30, right = -1;
        bool red = false;
        int width() const { return right >= left ? right - left + 1 : 0; }
    };
    // The rows are not clamped, so y0 and y1 must lie within the image; the columns always span
    // its full width.
    static Ink FindInk(const Image& image, int y0, int y1) {
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.Pixel(x, y);
                // Pure red adds up to 255 and passes this limit, so coloured letters count towards
                // the width just as white ones do.
                if (p[0] + p[1] + p[2] < 200) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                if (p[0] > 180 && p[1] < 80 && p[2] < 80) ink.red = true;
            }
        return ink;
    }
    // Members are built in this order and destroyed in reverse: the pause covers the whole life of
    // the world and the driver, and the world outlives the driver that refers to it.
    testing::LeakCheckPause driverAllocations;
    World world;
    WindowDriver driver{world};
};

TEST_F(UiGles, ColourTagColoursTheTextAndIsNotShown) {
    if (!Open()) GTEST_SKIP() << "no offscreen OpenGL ES 3 context (SDL offscreen driver over EGL) here";
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto& ui = world.System<ui::UiSystem>();
    ui.SetFonts(&testing::SharedFonts());
    // Both labels get the same box and font size and differ only in height and markup, so their
    // ink widths can be compared directly.
    auto label = [&](const char* name, float y, const char* text) {
        GameObject* o = world.CreateObject(name, canvas->transform());
        auto* rect = o->AddComponent<ui::RectTransform>();
        rect->SetAnchorPoint({0.5f, 0.5f}, {460, 80});
        rect->SetAnchoredPosition({0, y});
        auto* t = o->AddComponent<ui::Text>();
        t->SetText(text);
        t->fontSize = 56;
        return t;
    };
    // Canvas y grows upwards from the bottom and image rows downwards from the top. The centre is
    // 400, so y = 200 gives 600 with 40 to each side, and 800 - 640 = 160 is the first row.
    label("Tagged", 200, "AB<color=red>CD</color>");  // canvas y 560..640: image rows 160..240
    label("Plain", -200, "ABCD");                     // image rows 560..640
    const Image image = Frame();
    ASSERT_EQ(image.width, 480);
    const Ink tagged = FindInk(image, 160, 240), plain = FindInk(image, 560, 640);
    // Without this, two empty rows would both be 0 wide and pass the comparison that follows.
    ASSERT_GT(plain.width(), 60);
    EXPECT_NEAR(tagged.width(), plain.width(), 3) << "the tag would have widened the text";
    EXPECT_TRUE(tagged.red);
    EXPECT_FALSE(plain.red);
    EXPECT_EQ(ui.stats().batches, 1u);
}

TEST_F(UiGles, RingFilledHalfwayShowsOnOneSide) {
    if (!Open()) GTEST_SKIP() << "no offscreen OpenGL ES 3 context (SDL offscreen driver over EGL) here";
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* o = world.CreateObject("Ring", canvas->transform());
    o->AddComponent<ui::RectTransform>()->SetAnchorPoint({0.5f, 0.5f}, {300, 300});
    auto* ring = o->AddComponent<ui::Image>();
    ring->sprite = "Circle";
    ring->color = Color(0, 1, 0, 1);
    ring->fillMethod = ui::FillMethod::Radial360;
    ring->fillOrigin = 2;  // from the top, clockwise: the right half
    ring->SetFillAmount(0.5f);
    const Image image = Frame();
    // Low red is required as well, since white or light grey would also have a strong green
    // channel.
    auto green = [&](int x, int y) { return image.Pixel(x, y)[1] > 200 && image.Pixel(x, y)[0] < 60; };
    // The circle is 300 wide around (240, 400), so points 100 to either side lie well inside its
    // radius of 150. Only the fill decides which of them is green.
    EXPECT_TRUE(green(240 + 100, 400));
    EXPECT_FALSE(green(240 - 100, 400));
}

}  // namespace
}  // namespace qr
