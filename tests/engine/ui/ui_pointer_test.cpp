// Pointer routing: a press goes to the topmost usable widget under it; hidden, disabled and
// non-interactable widgets are passed over, and a press no widget takes is left to the game's touch area.
#include <gtest/gtest.h>

#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace qr {
namespace {

struct Routing : ::testing::Test {
    testing::UiWorld u;
    int fullClicks = 0, topClicks = 0, hiddenClicks = 0, lockedClicks = 0;
    ui::Button* full = nullptr;
    ui::Button* top = nullptr;
    ui::Button* locked = nullptr;
    GameObject* hidden = nullptr;
    const Vec2 window{480, 800};

    void SetUp() override {
        // Drawn first, so lowest: a full-screen tap button; then a button at the top left.
        GameObject* f = u.world.CreateObject("Full", u.canvas->transform());
        f->AddComponent<ui::RectTransform>()->Stretch();
        full = f->AddComponent<ui::Button>();
        full->AddListener([this] { ++fullClicks; });
        top = u.Widget("Top", {0, 1}, {50, -50}, {60, 60})->AddComponent<ui::Button>();
        top->AddListener([this] { ++topClicks; });
        // Over the top button: one hidden, one not interactable, one plain picture.
        hidden = u.Widget("Hidden", {0, 1}, {50, -50}, {60, 60});
        hidden->AddComponent<ui::Button>()->AddListener([this] { ++hiddenClicks; });
        hidden->SetActive(false);
        locked = u.Widget("Locked", {0, 1}, {50, -50}, {60, 60})->AddComponent<ui::Button>();
        locked->interactable = false;
        locked->AddListener([this] { ++lockedClicks; });
        u.Widget("Picture", {0, 1}, {50, -50}, {60, 60})->AddComponent<ui::Image>()->sprite = "White";
    }
    bool Tap(Vec2 windowPixels, Vec2 size = {480, 800}) {
        const bool taken = u.ui->PointerDown(windowPixels, size);
        u.ui->PointerUp(windowPixels, size);
        return taken;
    }
};

TEST_F(Routing, TopmostUsableWidgetFirstThenTheFullScreenButton) {
    EXPECT_TRUE(Tap({50, 50}));  // window pixels, y down: the top-left button
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(fullClicks + hiddenClicks + lockedClicks, 0);
    EXPECT_TRUE(Tap({300, 500}));
    EXPECT_EQ(fullClicks, 1);
    EXPECT_EQ(topClicks, 1);
}

TEST_F(Routing, NothingUsableLeavesThePressToTheTouchArea) {
    full->interactable = false;
    top->gameObject()->SetActive(false);
    EXPECT_FALSE(Tap({50, 50}));
    EXPECT_FALSE(u.ui->capturing());
    EXPECT_EQ(fullClicks + topClicks + hiddenClicks + lockedClicks, 0);
    // A disabled component is skipped the same way; enabling it again makes it usable.
    full->interactable = true;
    full->SetEnabled(false);
    EXPECT_FALSE(Tap({300, 500}));
    full->SetEnabled(true);
    EXPECT_TRUE(Tap({300, 500}));
    EXPECT_EQ(fullClicks, 1);
}

TEST_F(Routing, ReleaseOutsideDoesNotClickAndLetterboxIsMapped) {
    EXPECT_TRUE(u.ui->PointerDown({50, 50}, window));
    u.ui->PointerMove({200, 300}, window);
    u.ui->PointerUp({200, 300}, window);
    EXPECT_EQ(topClicks, 0);
    // A landscape window: the canvas sits in the middle, 240 pixels in from the left.
    u.Surface(960, 800);
    EXPECT_TRUE(Tap({240 + 50, 50}, {960, 800}));
    EXPECT_EQ(topClicks, 1);
    EXPECT_FALSE(Tap({100, 400}, {960, 800}));  // on the bar beside the canvas: no widget is there
}

TEST_F(Routing, SliderFollowsTheDragAndAScrollListTakesDragsFromItsButtons) {
    auto* slider = u.Widget("Slider", {0.5f, 0.5f}, {0, 0}, {200, 40})->AddComponent<ui::Slider>();
    float heard = -1;
    slider->AddListener([&](float v) { heard = v; });
    // Canvas centre (240, 400): the slider spans x 140..340.
    u.ui->PointerDown({190, 400}, window);
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    u.ui->PointerMove({400, 400}, window);
    u.ui->PointerUp({400, 400}, window);
    EXPECT_NEAR(heard, 1.0f, 1e-5f);

    GameObject* viewport = u.Widget("List", {0.5f, 0}, {0, 150}, {200, 200});
    auto* list = viewport->AddComponent<ui::ScrollList>();
    GameObject* content = u.world.CreateObject("Content", viewport->transform());
    auto* rect = content->AddComponent<ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->sizeDelta = {200, 600};
    list->content = rect;
    int rowClicks = 0;
    GameObject* row = u.Widget("Row", {0.5f, 1}, {0, -30}, {200, 60}, content);
    row->AddComponent<ui::Button>()->AddListener([&] { ++rowClicks; });
    // The row sits at canvas y 240..190 (window 560..610). Drag it up by 100.
    u.ui->PointerDown({240, 580}, window);
    u.ui->PointerMove({240, 560}, window);
    u.ui->PointerMove({240, 480}, window);
    u.ui->PointerUp({240, 480}, window);
    EXPECT_EQ(rowClicks, 0);
    EXPECT_GT(rect->anchoredPosition().y, 50);
    // Scrolled out of the viewport the row cannot be pressed: the press falls to the widget beneath.
    EXPECT_EQ(u.ui->HitTest({240, 320}), full);
    EXPECT_EQ(u.ui->HitTest({240, 200}), list);  // the list itself, under its scrolled content
}

}  // namespace
}  // namespace qr
