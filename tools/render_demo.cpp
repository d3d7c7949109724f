// render_demo: draws the render demo scene offscreen (no display needed) and writes pictures:
// straight.png (no bend), bent.png (curved world), wide.png (a landscape window: letterbox bars) and
// preview.png (a render-texture camera that sees only the hero's layer) and sky.png (looking up at the
// turned sky dome). Prints the frame counts as JSON.
//
//   render_demo [--out DIR]        (default /tmp/quillrun-render)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/window_driver.h"
#include "engine/core/layers.h"
#include "engine/io/image.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/demo_scene.h"

namespace {

bool WritePng(const qr::Image& image, const std::filesystem::path& path) {
    auto png = qr::EncodePng(image);
    if (!png) {
        std::fprintf(stderr, "render_demo: cannot encode %s\n", path.c_str());
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.Value().data()),
               static_cast<std::streamsize>(png.Value().size()));
    return static_cast<bool>(file);
}

struct Shot {
    const char* name = nullptr;
    int width = 0, height = 0;
    bool bent = false;
    bool preview = false;
    bool sky = false;  // the camera looks up at the turned sky
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "/tmp/quillrun-render";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::fprintf(stderr, "usage: render_demo [--out DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    const Shot shots[] = {{"straight", 480, 800, false, false},
                          {"bent", 480, 800, true, false},
                          {"wide", 960, 800, true, false},
                          {"preview", 480, 800, true, true},
                          {"sky", 480, 800, true, false, true}};
    std::printf("[\n");
    bool first = true;
    for (const Shot& shot : shots) {
        qr::World world(7);
        qr::WindowDriver driver(world);
        qr::WindowSettings settings;
        settings.width = shot.width;
        settings.height = shot.height;
        settings.offscreen = true;
        settings.vsync = false;
        if (!driver.Open(settings)) {
            std::fprintf(stderr, "render_demo: no GL context could be made offscreen\n");
            return 1;
        }
        qr::demo::DemoScene scene = qr::demo::BuildDemoScene(world);
        qr::demo::SetDemoBend(world, shot.bent);
        auto& render = world.System<qr::RenderSystem>();
        if (shot.sky) {
            scene.camera->transform()->SetLocalPosition({0, 24, -7.5f});
            scene.camera->transform()->SetLocalEulerAngles({-8, 20, 0});
            render.settings().sky.rotation = 40.0f;
        }

        qr::RenderTextureHandle previewTexture;
        if (shot.preview) {
            // A second camera drawing only the hero's layer into a small texture, as a shop preview would.
            int heroLayer = qr::Layers::Define(8, "DemoHero");
            scene.hero->SetLayer(heroLayer);
            qr::GameObject* eye = world.CreateObject("Preview Camera");
            eye->transform()->SetLocalPosition({0, 1.3f, -1.2f});
            eye->transform()->SetLocalEulerAngles({12, 0, 0});
            auto* cam = eye->AddComponent<qr::Camera>();
            previewTexture = qr::RenderTexture::Create(160, 160);
            cam->targetTexture = previewTexture;
            cam->clearFlags = qr::CameraClear::SolidColor;
            cam->backgroundColor = qr::Color::Hex(0x2B2D42);
            cam->cullingMask = qr::LayerMask::Of(heroLayer);
        }

        qr::Image picture;
        bool captured = false;
        driver.onFrameDrawn = [&] {
            captured =
                shot.preview ? render.ReadPixels(*previewTexture, picture) : render.ReadPixels(picture);
        };
        for (int frame = 0; frame < 20; ++frame)
            driver.Frame(1.0f / 60.0f);  // the sparks fly for a third of a second
        const qr::RenderStats stats = render.stats();
        std::filesystem::path file = out / (std::string(shot.name) + ".png");
        if (!captured || !WritePng(picture, file)) {
            std::fprintf(stderr, "render_demo: no picture for %s\n", shot.name);
            return 1;
        }
        std::printf(
            "%s  {\"shot\":\"%s\",\"file\":\"%s\",\"renderers\":%d,\"drawCalls\":%u,\"batches\":%u,"
            "\"instances\":%u,\"triangles\":%u,\"culled\":%u,\"cameras\":%u}",
            first ? "" : ",\n", shot.name, file.c_str(), scene.renderers, stats.drawCalls, stats.batches,
            stats.instances, stats.triangles, stats.culled, stats.cameras);
        first = false;
    }
    std::printf("\n]\n");
    return 0;
}
