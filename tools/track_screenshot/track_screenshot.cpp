// track_screenshot: builds the track's segment templates from assets/track, lays a few segments in front
// of a camera placed like the run camera (behind and above the hero, looking down the track), draws them
// offscreen and writes one PNG per shot: city, train (a train with coins), harbour, skyway and tunnel.
// Prints the draw counts of each shot as JSON.
//
//   track_screenshot [--out DIR] [--assets DIR]   (defaults /tmp/quillrun-track, the tree's assets/track)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/track/item_information.h"
#include "game/track/track_content.h"
#include "scenes/art/scene_look.h"
#include "scenes/art/track_art.h"
#include "scenes/track/track_templates.h"
#include "scenes/track/track_visuals.h"

namespace {

struct Shot {
    const char* name;
    std::vector<const char*> codes;
    float heroX = 0;
    float nearZ = -8.0f;   // near end of the first segment (the hero stands at z = 0)
    bool pickups = false;  // lay one of every pickup kind on the first segment instead of its contents
};

bool WritePng(const qr::Image& image, const std::filesystem::path& path) {
    auto png = qr::EncodePng(image);
    if (!png) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.Value().data()),
               static_cast<std::streamsize>(png.Value().size()));
    return static_cast<bool>(file);
}

// A stand-in runner so the pictures show the scale of the track against a person.
void PlaceHero(qr::World& world, float x) {
    qr::MeshBuilder b;
    const qr::Color skin = qr::Color::Hex(0xF1C27D), shirt = qr::Color::Hex(0xFF6F3C),
                    jeans = qr::Color::Hex(0x2F4B8A);
    b.SetColor(jeans).SetTransform({-0.3f, 0.7f, 0}).AddBevelBox({0.45f, 1.4f, 0.5f}, 0.1f);
    b.SetTransform({0.3f, 0.7f, 0}).AddBevelBox({0.45f, 1.4f, 0.5f}, 0.1f);
    b.SetColor(shirt).SetTransform({0, 2.0f, 0}).AddBevelBox({1.2f, 1.3f, 0.7f}, 0.15f);
    b.SetColor(skin).SetTransform({0, 3.0f, 0}).AddIcosphere(0.45f, 1);
    b.SetColor(qr::Color::Hex(0x3B2A20)).SetTransform({0, 3.2f, 0.08f}).AddIcosphere(0.42f, 1);
    auto mesh = b.Build();
    qr::GameObject* hero = world.CreateObject("Hero");
    hero->transform()->SetLocalPosition({x, 0, 0});
    hero->AddComponent<qr::MeshRenderer>(mesh, qr::Material::Create());
}

// One pickup of every kind that has a model, three lanes wide, through the same template seam as the track.
void LayPickupGallery(qr::World& world, qr::GameObject& segment, float length) {
    using qr::TypeItems;
    const TypeItems kinds[] = {TypeItems::key,        TypeItems::sneaker,      TypeItems::magnet,
                               TypeItems::jetpack,    TypeItems::trampoline,   TypeItems::xpoint,
                               TypeItems::hoverboard, TypeItems::scoreBooster, TypeItems::headStart,
                               TypeItems::mysteryBox, TypeItems::hoverbike,    TypeItems::balloon,
                               TypeItems::missions,   TypeItems::challenge,    TypeItems::nextGate,
                               TypeItems::roadBonus,  TypeItems::boxBonus,     TypeItems::coin};
    int i = 0;
    for (TypeItems kind : kinds) {
        qr::GameObject* item = world.CreateObject("Pickup", segment.transform());
        // A close grid in front of the camera: three across, rows 2.6 units apart.
        const float column = static_cast<float>(i % 3 - 1) * 2.3f;
        const int row = i / 3;  // three items a row
        item->transform()->SetLocalPosition(
            {column, 1.5f, -0.5f * length + 12.0f + static_cast<float>(row) * 2.6f});
        item->AddComponent<qr::ItemInformation>()->typeItem = kind;
        qr::GameObject* mesh = world.CreateObject("Mesh", item->transform());
        mesh->transform()->SetLocalEulerAngles({0, -30, 0});
        qr::AttachTrackVisuals(
            *mesh, kind == TypeItems::coin ? qr::TrackVisualKind::coin : qr::TrackVisualKind::pickup);
        ++i;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "/tmp/quillrun-track";
    std::filesystem::path assets = std::filesystem::path(QR_SOURCE_DIR) / "assets" / "track";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else {
            std::fprintf(stderr, "usage: track_screenshot [--out DIR] [--assets DIR]\n");
            return 2;
        }
    }
    qr::TrackContent content;
    std::vector<qr::ContentError> errors;
    if (!qr::LoadTrackContent(assets.string(), content, errors)) {
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    const Shot shots[] = {{"city", {"A00", "A01", "A05", "A07"}},
                          {"train", {"A09", "A02", "A04", "A06"}, 0.0f, -36.0f},
                          {"harbour", {"B00", "B01", "B02", "B03"}},
                          {"skyway", {"R00", "R01", "R02", "R03"}},
                          {"tunnel", {"A03b", "A03", "A09", "A10"}},
                          {"pickups", {"A00", "A01", "A05", "A07"}, 0.0f, -8.0f, true}};
    std::printf("[\n");
    bool first = true;
    for (const Shot& shot : shots) {
        qr::World world(7);
        qr::WindowDriver driver(world);
        qr::WindowSettings settings;
        settings.offscreen = true;
        settings.vsync = false;
        if (!driver.Open(settings)) {
            std::fprintf(stderr, "track_screenshot: no GL context could be made offscreen\n");
            return 1;
        }
        auto& render = world.System<qr::RenderSystem>();
        const qr::art::TrackScene scene = qr::art::SceneOfCode(shot.codes[0]);
        qr::art::ApplySceneLook(render.settings(), scene);
        qr::BendSettings& bend = render.settings().bend;
        bend.bendX = 0.0012f;
        bend.bendY = -0.0008f;
        bend.biasX = 10.0f;
        bend.biasY = 10.0f;

        qr::RegisterTrackTemplates(world, content);
        // The hero stands near z = 0; the first segment starts a little behind it.
        float nearZ = shot.nearZ;
        for (const char* code : shot.codes) {
            const qr::SegmentSpec* spec = content.FindSegment(code);
            if (!spec) {
                std::fprintf(stderr, "track_screenshot: no segment %s\n", code);
                return 1;
            }
            qr::GameObject* segment = world.Instantiate(
                qr::SegmentPrefabName(code), {0, 0, nearZ + 0.5f * spec->length}, qr::Quat::Identity());
            // Instead objects only show when the object naming them does not; keep the usual picture.
            for (const char* hidden : {"Insteads", "CoinInsteads"})
                if (qr::Transform* t = segment->transform()->Find(hidden)) t->gameObject()->SetActive(false);
            // Show the oncoming trains' warning lights, as when the horn sounds.
            if (std::string(code) == "A04")
                if (qr::Transform* lights = segment->transform()->FindDeep("Lights"))
                    lights->gameObject()->SetActive(true);
            if (shot.pickups && nearZ == shot.nearZ) {
                for (const char* shown : {"Displays", "CoinDisplays"})
                    if (qr::Transform* t = segment->transform()->Find(shown))
                        t->gameObject()->SetActive(false);
                LayPickupGallery(world, *segment, spec->length);
            }
            nearZ += spec->length;
        }
        qr::GameObject* eye = world.CreateObject("MainCamera");
        if (shot.pickups) {
            // A close look at the models, from just above the first rows.
            eye->transform()->SetLocalPosition({0, 6.0f, -2.0f});
            eye->transform()->SetLocalEulerAngles({30.0f, 0, 0});
        } else {
            PlaceHero(world, shot.heroX);
            eye->transform()->SetLocalPosition({shot.heroX * 0.6f, 7.0f, -12.0f});
            eye->transform()->SetLocalEulerAngles({14.0f, 0, 0});
        }
        auto* camera = eye->AddComponent<qr::Camera>();
        camera->farClipPlane = 220.0f;

        qr::Image picture;
        bool captured = false;
        driver.onFrameDrawn = [&] { captured = render.ReadPixels(picture); };
        for (int frame = 0; frame < 8; ++frame)
            driver.Frame(1.0f / 60.0f);
        const qr::RenderStats stats = render.stats();
        std::filesystem::path file = out / (std::string(shot.name) + ".png");
        if (!captured || !WritePng(picture, file)) {
            std::fprintf(stderr, "track_screenshot: no picture for %s\n", shot.name);
            return 1;
        }
        std::printf(
            "%s  {\"shot\":\"%s\",\"file\":\"%s\",\"drawCalls\":%u,\"batches\":%u,\"instances\":%u,"
            "\"triangles\":%u,\"culled\":%u,\"meshesCached\":%zu}",
            first ? "" : ",\n", shot.name, file.c_str(), stats.drawCalls, stats.batches, stats.instances,
            stats.triangles, stats.culled, qr::art::CachedMeshCount());
        first = false;
    }
    std::printf("\n]\n");
    return 0;
}
