// RenderSystem with the null backend: batching by (mesh, material), what is left out (hidden, disabled,
// other layers, outside the bent view), transparent order, several cameras, the letterbox, and a warm
// frame that allocates nothing.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

class RenderSystemTest : public ::testing::Test {
  protected:
    RenderSystemTest() {
        auto backend = std::make_unique<NullBackend>();
        null = backend.get();
        render.SetBackend(std::move(backend));
        render.countWithoutGpu = true;  // these tests count what the cameras would draw
        GameObject* eye = world.CreateObject("Camera");
        eye->transform()->SetLocalPosition({0, 2, -10});
        camera = eye->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;  // no sky draw, so draw calls = batches
        camera->farClipPlane = 300;
    }

    MeshRenderer* Add(const MeshHandle& mesh, const MaterialHandle& material, Vec3 position) {
        GameObject* object = world.CreateObject("Thing");
        object->transform()->SetLocalPosition(position);
        return object->AddComponent<MeshRenderer>(mesh, material);
    }

    World world{3};
    RenderSystem& render = world.System<RenderSystem>();
    NullBackend* null = nullptr;
    Camera* camera = nullptr;
    MeshHandle box = MeshBuilder().AddBox({1, 1, 1}).Build();
    MeshHandle ball = MeshBuilder().AddIcosphere(0.5f, 1).Build();
    MaterialHandle red = Material::Create(Color(1, 0, 0));
    MaterialHandle blue = Material::Create(Color(0, 0, 1));
};

TEST_F(RenderSystemTest, ManyRenderersOfOneMeshAndMaterialAreOneDrawCall) {
    for (int i = 0; i < 50; ++i)
        Add(box, red, {static_cast<float>(i % 5) - 2, 0, static_cast<float>(i)});
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().drawCalls, 1u);
    EXPECT_EQ(render.stats().instances, 50u);
    EXPECT_EQ(render.stats().triangles, 50u * 12u);
    ASSERT_EQ(null->lastFrame().size(), 1u);
    EXPECT_EQ(null->lastFrame()[0].instanceCount, 50u);
}

// Pooled track objects are hidden and shown again all the time; each must draw again when shown,
// including the one registered last.
TEST_F(RenderSystemTest, HiddenThenShownRenderersDrawAgain) {
    MeshRenderer* first = Add(box, red, {0, 0, 5});
    MeshRenderer* last = Add(box, red, {0, 0, 6});
    for (MeshRenderer* r : {last, first}) {
        r->gameObject()->SetActive(false);
        world.Step(1.0f / 60);
        r->gameObject()->SetActive(true);
        world.Step(1.0f / 60);
        EXPECT_EQ(render.stats().instances, 2u);
    }
}

TEST_F(RenderSystemTest, InterleavedMeshesAndMaterialsGroupIntoOneBatchPerPair) {
    for (int i = 0; i < 40; ++i)
        Add(i % 2 ? box : ball, (i / 2) % 2 ? red : blue, {0, 0, static_cast<float>(i)});
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().batches, 4u);
    for (const auto& b : null->lastFrame())
        EXPECT_EQ(b.instanceCount, 10u);
}

TEST_F(RenderSystemTest, HiddenDisabledOtherLayerAndOutOfViewAreNotDrawn) {
    const int otherLayer = Layers::Define(9, "RenderTestOther");
    camera->cullingMask = ~LayerMask::Of(otherLayer);
    Add(box, red, {0, 0, 5});                                      // drawn
    Add(box, red, {0, 0, 6})->gameObject()->SetActive(false);      // hidden object
    Add(box, red, {0, 0, 7})->SetEnabled(false);                   // disabled renderer
    Add(box, red, {0, 0, 8})->gameObject()->SetLayer(otherLayer);  // culled layer
    Add(box, red, {0, 0, -30});                                    // behind the camera
    Add(box, red, {0, 0, 400});                                    // beyond the far plane
    Add(box, red, {80, 0, 10});                                    // far off to the side
    MeshRenderer* gone = Add(box, red, {0, 0, 9});
    world.Destroy(gone->gameObject());
    Add(nullptr, red, {0, 0, 5});  // no mesh
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().instances, 1u);
    EXPECT_EQ(render.stats().culled, 3u);
}

TEST_F(RenderSystemTest, BendBringsGeometryIntoViewAndCullingAgrees) {
    // Straight, a box 40 to the left at 100 ahead is outside a 60° view; bent right by 40 there, it is in.
    Add(box, red, {-40, 2, 90});
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().instances, 0u);
    render.settings().bend = {true, 40.0f / (100.0f * 100.0f), 0, 0, 0};
    EXPECT_NEAR(BendOffset(render.settings().bend, {0, 2, -10}, {-40, 2, 90}).x, 40.0f, 1e-3f);
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().instances, 1u);
    // A material that ignores the bend stays where it is, and out of view.
    red->receivesBend = false;
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().instances, 0u);
}

TEST_F(RenderSystemTest, TransparentDrawsAfterOpaqueFarthestFirst) {
    auto glassA = Material::Create(Color(1, 1, 1, 0.5f));
    glassA->transparent = true;
    auto glassB = Material::Create(Color(1, 1, 1, 0.5f));
    glassB->transparent = true;
    Add(box, glassB, {0, 0, 10});
    Add(box, glassB, {0, 0, 30});
    Add(box, red, {0, 0, 15});
    Add(box, glassA, {0, 0, 20});
    Add(box, glassA, {0, 0, 19});  // next to its neighbour in depth: joins its batch
    world.Step(1.0f / 60);
    const auto& frame = null->lastFrame();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_FALSE(frame[0].transparent);
    EXPECT_EQ(frame[1].firstPosition.z, 30);
    EXPECT_EQ(frame[2].firstPosition.z, 20);
    EXPECT_EQ(frame[2].instanceCount, 2u);
    EXPECT_EQ(frame[3].firstPosition.z, 10);
}

// Opaque batches go nearest first (each keeping its instances together, nearest first within), then the
// sky where nothing opaque stands, then what is transparent.
TEST_F(RenderSystemTest, OpaqueNearestFirstThenTheSkyThenTransparent) {
    camera->clearFlags = CameraClear::Sky;
    auto green = Material::Create(Color(0, 1, 0));
    auto glass = Material::Create(Color(1, 1, 1, 0.5f));
    glass->transparent = true;
    Add(box, red, {0, 0, 40});
    Add(box, blue, {0, 0, 12});
    Add(box, green, {1, 0, 25});
    Add(box, red, {-1, 0, 8});  // the nearest of all, with a red one far away: red goes first
    Add(box, glass, {0, 0, 30});
    world.Step(1.0f / 60);
    const auto& frame = null->lastFrame();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0].materialId, red->id());
    EXPECT_EQ(frame[0].instanceCount, 2u);
    EXPECT_EQ(frame[0].firstPosition.z, 8);  // nearest first within the batch too
    EXPECT_EQ(frame[1].materialId, blue->id());
    EXPECT_EQ(frame[2].materialId, green->id());
    EXPECT_EQ(null->lastSkyAfter(), 3);  // after the opaque three
    EXPECT_TRUE(frame[3].transparent);
    EXPECT_EQ(render.stats().drawCalls, 5u);
}

TEST_F(RenderSystemTest, EveryCameraDrawsItsOwnLayersAndTextureCamerasGoFirst) {
    const int heroLayer = Layers::Define(10, "RenderTestHero");
    Add(box, red, {0, 0, 5})->gameObject()->SetLayer(heroLayer);
    Add(box, blue, {0, 0, 6});
    GameObject* eye = world.CreateObject("Preview");
    eye->transform()->SetLocalPosition({0, 0, -3});
    auto* preview = eye->AddComponent<Camera>();
    preview->targetTexture = RenderTexture::Create(64, 64);
    preview->cullingMask = LayerMask::Of(heroLayer);
    preview->depth = 5;  // a higher depth, yet drawn first because it feeds a texture
    world.Step(1.0f / 60);
    EXPECT_EQ(render.stats().cameras, 2u);
    EXPECT_EQ(render.stats().batches, 3u);
    EXPECT_EQ(render.stats().drawCalls, 4u);  // the preview's sky, its hero, then the main camera's two
    ASSERT_EQ(null->lastFrame().size(), 3u);
    EXPECT_EQ(null->lastFrame()[0].materialId, red->id());
    Image picture;
    ASSERT_TRUE(render.ReadPixels(*preview->targetTexture, picture));
    EXPECT_EQ(picture.width, 64);
}

TEST_F(RenderSystemTest, ParticlesAndShadowsBatchAcrossObjects) {
    for (int i = 0; i < 3; ++i) {
        GameObject* runner = world.CreateObject("Runner");
        runner->transform()->SetLocalPosition({static_cast<float>(i) - 1, 1, 5});
        runner->AddComponent<BlobShadow>();
    }
    world.Step(1.0f / 60);
    ASSERT_EQ(null->lastFrame().size(), 1u);
    EXPECT_EQ(null->lastFrame()[0].meshId, BlobShadow::DiscMesh()->id());
    EXPECT_EQ(null->lastFrame()[0].instanceCount, 3u);
}

struct LetterboxCase {
    int width, height;
    PixelRect expected;
};

TEST_F(RenderSystemTest, ContentKeepsThePortraitLayoutWithBars) {
    const LetterboxCase cases[] = {{480, 800, {0, 0, 480, 800}},    {960, 800, {240, 0, 480, 800}},
                                   {480, 1000, {0, 100, 480, 800}}, {1080, 1920, {0, 60, 1080, 1800}},
                                   {240, 400, {0, 0, 240, 400}},    {1, 1, {0, 0, 1, 1}}};
    for (const auto& c : cases) {
        render.SetSurfaceSize(c.width, c.height);
        PixelRect r = render.ContentRect();
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

// Nothing sees what the null renderer draws: by default its cameras gather nothing, the overlays still run.
TEST_F(RenderSystemTest, TheNullRendererGathersNothingUnlessAskedToCount) {
    struct Overlay : RenderOverlay {
        int frames = 0;
        void DrawOverlay(RenderSystem&) override { ++frames; }
    } overlay;
    render.Add(&overlay);
    for (int i = 0; i < 5; ++i)
        Add(box, red, {static_cast<float>(i), 0, 5});
    render.countWithoutGpu = false;
    render.RenderFrame();
    EXPECT_EQ(render.stats().drawCalls, 0u);
    EXPECT_EQ(render.stats().cameras, 0u);
    EXPECT_EQ(null->totals().batches, 0u);
    EXPECT_EQ(overlay.frames, 1);
    render.countWithoutGpu = true;
    render.RenderFrame();
    EXPECT_EQ(render.stats().drawCalls, 1u);
    EXPECT_EQ(render.stats().instances, 5u);
    EXPECT_EQ(overlay.frames, 2);
    render.Remove(&overlay);
}

TEST(RenderDemoTest, BusySceneStaysWellUnderSixtyDrawCallsAndAWarmFrameAllocatesNothing) {
    World world(7);
    demo::DemoScene scene = demo::BuildDemoScene(world);
    RenderSystem& render = world.System<RenderSystem>();
    render.countWithoutGpu = true;
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60);
    EXPECT_GT(scene.renderers, 100);
    EXPECT_LT(render.stats().drawCalls, 20u);
    EXPECT_GT(render.stats().instances, 100u);
    testing::AllocationScope scope;
    world.Step(1.0f / 60);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace qr
