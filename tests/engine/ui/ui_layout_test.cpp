// Rect layout: anchors, pivots and stretching on the 480 x 800 canvas, at several screen sizes with the
// letterbox on (the canvas keeps its size) and off (it grows along the longer side, edges follow it).
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace qr {
namespace {

// Places objects under the canvas of a fresh UiWorld, one world per case in the table test, and
// compares the laid-out result with sums worked out by hand. Rects are in canvas units with y up,
// and x and y name the lower-left corner. Bounds runs Layout before it reads a rect, so changes
// made since the last layout count; code that reads sizes or rects without Bounds calls Layout
// itself first.
void ExpectRect(const ui::Rect& got, ui::Rect want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST(UiLayout, AnchorsFollowTheCanvasAtEveryScreenSize) {
    struct Case {
        int width, height;
        bool letterbox;
        float canvasW, canvasH;
    };
    // At 1200 x 800 the letterbox keeps 480 x 800, while 960 x 800 without it widens the canvas to
    // 960.
    const Case cases[] = {{480, 800, true, 480, 800},  {960, 1600, true, 480, 800},
                          {1200, 800, true, 480, 800}, {480, 800, false, 480, 800},
                          {960, 800, false, 960, 800}, {480, 1040, false, 480, 1040}};
    for (const Case& c : cases) {
        testing::UiWorld u;
        u.world.System<RenderSystem>().settings().letterbox = c.letterbox;
        u.Surface(c.width, c.height);
        GameObject* topRight = u.Widget("TopRight", {1, 1}, {-12, -12}, {200, 48});
        // The offset now places the top right corner instead of the centre: the right edge is at
        // canvasW - 12, so x is canvasW - 12 - 200 = canvasW - 212.
        topRight->GetComponent<ui::RectTransform>()->pivot = {1, 1};
        GameObject* stretch = u.world.CreateObject("Stretch", u.canvas->transform());
        // Insets are left, bottom, right, top: the width loses 10 + 30 and the height 20 + 40.
        stretch->AddComponent<ui::RectTransform>()->Stretch(10, 20, 30, 40);
        GameObject* child = u.Widget("Child", {0, 0}, {5, 5}, {10, 10}, stretch);
        child->GetComponent<ui::RectTransform>()->pivot = {0, 0};

        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        u.ui->Layout();
        EXPECT_NEAR(u.ui->canvasSize().x, c.canvasW, 0.01f) << what;
        EXPECT_NEAR(u.ui->canvasSize().y, c.canvasH, 0.01f) << what;
        ExpectRect(u.Bounds(topRight), {c.canvasW - 212, c.canvasH - 60, 200, 48}, what.c_str());
        ExpectRect(u.Bounds(stretch), {10, 20, c.canvasW - 40, c.canvasH - 60}, what.c_str());
        ExpectRect(u.Bounds(child), {15, 25, 10, 10}, what.c_str());
    }
}

TEST(UiLayout, ScaleAndPositionOfTheTransformMoveTheRect) {
    testing::UiWorld u;
    GameObject* box = u.Widget("Box", {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The centre stays at (240, 400) and 100 x 50 becomes 50 x 100, so x = 240 - 25 and y = 400 -
    // 50.
    box->transform()->SetLocalScale({0.5f, 2, 1});
    ExpectRect(u.Bounds(box), {215, 350, 50, 100}, "scaled about its pivot");
    // Without a rect an object covers its parent, centred on its local position.
    GameObject* plain = u.world.CreateObject("Plain", box->transform());
    // The parent's scale applies to the offset too: 10 × 0.5 moves x from 215 to 220.
    plain->transform()->SetLocalPosition({10, 0, 0});
    ExpectRect(u.Bounds(plain), {220, 350, 50, 100}, "plain child");
    // A hidden object is not laid out.
    box->SetActive(false);
    // Bounds would fail here, since it expects a rect to be found.
    ui::Rect r;
    u.ui->Layout();
    EXPECT_FALSE(u.ui->CanvasRectOf(*box, r));
}

TEST(UiLayout, SizeWithCurrentAnchorsKeepsStretchedAnchors) {
    testing::UiWorld u;
    GameObject* bar = u.world.CreateObject("Bar", u.canvas->transform());
    auto* rect = bar->AddComponent<ui::RectTransform>();
    // The anchors span half the canvas width, 240, and sizeDelta.x adds to that. Vertically they
    // coincide, so sizeDelta.y is the height itself.
    rect->anchorMin = {0.25f, 0.5f};
    rect->anchorMax = {0.75f, 0.5f};
    rect->sizeDelta = {0, 40};
    u.ui->Layout();
    rect->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, 300);
    EXPECT_NEAR(rect->sizeDelta.x, 60, 0.01f);  // 300 − half of 480
    EXPECT_NEAR(u.Bounds(bar).width, 300, 0.01f);
}

}  // namespace
}  // namespace qr
