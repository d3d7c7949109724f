// The real GLES renderer offscreen (SDL's offscreen driver on Mesa): a red box on a blue clear read back,
// the letterbox bars of a landscape surface, and a camera drawing into a render texture. Skipped, with the
// reason, when no GL context can be made.
#include <gtest/gtest.h>

#include "engine/app/window_driver.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/support/leak_check_pause.h"

namespace qr {
namespace {

struct Rgba {
    int r, g, b;
};

Rgba At(const Image& image, int x, int y) {
    const std::uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

void ExpectNear(Rgba got, Rgba want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 6) << where;
    EXPECT_NEAR(got.g, want.g, 6) << where;
    EXPECT_NEAR(got.b, want.b, 6) << where;
}

// A world with a red unlit box straight ahead of a camera that clears to blue.
struct RedBoxScene {
    explicit RedBoxScene(World& world) {
        GameObject* eye = world.CreateObject("Camera");
        eye->transform()->SetLocalPosition({0, 0, -5});
        camera = eye->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = Color(0, 0, 1);
        GameObject* box = world.CreateObject("Box");
        // Off to the right of the view and lower down, to prove the picture is not mirrored or upside down.
        box->transform()->SetLocalPosition({0.6f, -0.6f, 0});
        box->AddComponent<MeshRenderer>(MeshBuilder().AddBox({1, 1, 1}).Build(),
                                        Material::Create(Color(1, 0, 0), Shading::Unlit));
    }
    Camera* camera = nullptr;
};

class GlesRenderTest : public ::testing::Test {
  protected:
    bool Open(int width, int height) {
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.offscreen = true;
        settings.vsync = false;
        return driver.Open(settings);
    }
    Image Frame() {
        Image image;
        driver.onFrameDrawn = [&] { EXPECT_TRUE(world.System<RenderSystem>().ReadPixels(image)); };
        driver.Frame(1.0f / 60);
        return image;
    }
    // Mesa keeps driver allocations for the life of the process; they are not ours to free.
    testing::LeakCheckPause driverAllocations;
    World world;
    WindowDriver driver{world};
};

TEST_F(GlesRenderTest, RedBoxOnBlueReadsBackTheRightWayUp) {
    if (!Open(480, 800))
        GTEST_SKIP() << "no offscreen OpenGL ES 3 context (SDL offscreen driver over EGL) here";
    RedBoxScene scene(world);
    Image image = Frame();
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 800);
    // The box centre (0.6, -0.6) at distance 5 with a 60° view lands right of and below the middle.
    ExpectNear(At(image, 240 + 40, 400 + 40), {255, 0, 0}, "lower right of centre");
    ExpectNear(At(image, 240 - 60, 400 - 60), {0, 0, 255}, "upper left of centre");
    ExpectNear(At(image, 5, 5), {0, 0, 255}, "top left corner");
    EXPECT_EQ(world.System<RenderSystem>().stats().drawCalls, 1u);
}

TEST_F(GlesRenderTest, LandscapeSurfaceGetsBarsBesideThePortraitPicture) {
    if (!Open(960, 800))
        GTEST_SKIP() << "no offscreen OpenGL ES 3 context (SDL offscreen driver over EGL) here";
    RedBoxScene scene(world);
    Image image = Frame();
    ASSERT_EQ(image.width, 960);
    ExpectNear(At(image, 100, 400), {0, 0, 0}, "left bar");
    ExpectNear(At(image, 860, 400), {0, 0, 0}, "right bar");
    ExpectNear(At(image, 250, 10), {0, 0, 255}, "picture edge");
    ExpectNear(At(image, 480 + 40, 400 + 40), {255, 0, 0}, "box");
}

TEST_F(GlesRenderTest, CameraDrawsIntoARenderTextureThatReadsBack) {
    if (!Open(480, 800))
        GTEST_SKIP() << "no offscreen OpenGL ES 3 context (SDL offscreen driver over EGL) here";
    RedBoxScene scene(world);
    auto texture = RenderTexture::Create(64, 32);
    scene.camera->targetTexture = texture;
    scene.camera->clearFlags = CameraClear::SolidColor;
    Frame();
    Image picture;
    ASSERT_TRUE(world.System<RenderSystem>().ReadPixels(*texture, picture));
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 32);
    ExpectNear(At(picture, 2, 2), {0, 0, 255}, "texture corner");
    // 60° vertical view, aspect 2: the box spans x 0.1..1.1 and y -1.1..-0.1 at depth 4.5 from the camera.
    ExpectNear(At(picture, 32 + 5, 16 + 5), {255, 0, 0}, "texture box");
    Image screen;
    ASSERT_TRUE(world.System<RenderSystem>().ReadPixels(screen));
    ExpectNear(At(screen, 240, 400), {0, 0, 0}, "screen holds only bars without a screen camera");
}

// The overdraw count: each pixel counts every fragment drawn on it. Under the sky, a wall over the lower
// half and a pane of glass: the sky is drawn only where nothing opaque is, so a pixel counts one, or two
// where the glass lies over it; the picture itself is the same as without counting.
TEST_F(GlesRenderTest, OverdrawCountsEachFragmentAndTheSkyOnlyWhereNothingStands) {
    if (!Open(480, 800))
        GTEST_SKIP() << "no offscreen OpenGL ES 3 context (SDL offscreen driver over EGL) here";
    RedBoxScene scene(world);
    scene.camera->clearFlags = CameraClear::Sky;
    // A wall over the lower half of the view, where the sky must not run.
    GameObject* wall = world.CreateObject("Wall");
    wall->transform()->SetLocalPosition({0, -1.5f, -1});
    wall->AddComponent<MeshRenderer>(MeshBuilder().AddBox({10, 3, 0.1f}).Build(),
                                     Material::Create(Color(0, 1, 0), Shading::Unlit));
    GameObject* pane = world.CreateObject("Glass");
    pane->transform()->SetLocalPosition({-0.6f, 0.6f, -1});
    auto glass = Material::Create(Color(1, 1, 1, 0.3f), Shading::Unlit);
    glass->transparent = true;
    glass->doubleSided = true;
    pane->AddComponent<MeshRenderer>(MeshBuilder().AddQuad({0.8f, 0.8f}).Build(), glass);
    const Image picture = Frame();
    ExpectNear(At(picture, 240, 700), {0, 255, 0}, "the wall");

    RenderSystem& render = world.System<RenderSystem>();
    ASSERT_TRUE(render.backend().SetOverdrawCounting(true));
    Frame();
    render.backend().SetOverdrawCounting(false);
    const double overdraw = render.backend().LastOverdraw();
    EXPECT_GT(overdraw, 1.0);  // the glass adds
    EXPECT_LT(overdraw, 1.2);  // but the sky did not run under the wall (that would be 1.5 and more)
    // Counting leaves the screen as it was drawn: the next frame is the same picture.
    const Image again = Frame();
    ExpectNear(At(again, 240, 700), At(picture, 240, 700), "the wall again");
    ExpectNear(At(again, 20, 20), At(picture, 20, 20), "the sky again");
}

}  // namespace
}  // namespace qr
