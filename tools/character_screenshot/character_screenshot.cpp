// character_screenshot: draws the playable characters, their hoverboards, the police officer and the
// police car offscreen with their real meshes and clips, and writes one PNG per shot:
//   characters  the four runners and the officer facing the camera in their menu poses
//   boards      the four hoverboards, tilted to show their decks
//   riders      each runner riding its own board
//   poses       runner "001" mid-run, mid-jump, rolling, falling, knocked down and summoning the board
//   runview     the run camera's view: the runner from behind, the officer behind it, the police car
//
//   character_screenshot [--out DIR]   (default /tmp/quillrun-characters)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "scenes/art/track_art.h"
#include "scenes/characters/board_looks.h"
#include "scenes/characters/character_clips.h"
#include "scenes/characters/character_looks.h"
#include "scenes/characters/police_looks.h"

namespace {

using namespace qr;
namespace ch = qr::characters;

// A path that cannot be opened puts the stream in a failed state, the write then does nothing, and
// the final test returns false.
bool WritePng(const Image& image, const std::filesystem::path& path) {
    auto png = EncodePng(image);
    if (!png) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.Value().data()),
               static_cast<std::streamsize>(png.Value().size()));
    return static_cast<bool>(file);
}

// Yaw 0 faces away from the cameras, which sit at negative z looking towards positive z, so 180
// turns a model to face them.
GameObject* Place(World& world, const char* name, Vec3 position, float yaw) {
    GameObject* root = world.CreateObject(name);
    root->transform()->SetLocalPosition(position);
    root->transform()->SetLocalEulerAngles({0, yaw, 0});
    return root;
}

// Holds a clip at one moment: the pose a player sees at that time.
void Pose(GameObject* model, const ClipPtr& clip, float fraction) {
    auto* player = model->GetComponent<Animation>();
    if (!player || !clip) return;
    AnimationState* state = player->State(clip->name());
    if (!state) state = player->AddClip(clip);
    player->Play(clip->name());
    // The frames drawn later each move time on by 1/60 s; zero speed keeps the clip where the next
    // line puts it. A fraction of 0.25 in a 2 s clip holds it at 0.5 s.
    state->speed = 0;
    state->time = fraction * clip->length();
    player->Sample();
}

// The box centre lies 0.05 below zero, half the 0.1 thickness every scene passes, so its top is at
// y = 0, where the models stand. Another thickness would move that surface.
void Ground(World& world, Color color, Vec3 size) {
    MeshBuilder b;
    b.SetColor(color).SetTransform({0, -0.05f, 0}).AddBox(size);
    GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>(b.Build(), art::LitMaterial());
}

// One picture: its size in pixels, the camera's place, angles and field of view, and the function
// that fills an empty world. The camera is not part of `build`; main adds it afterwards.
struct Shot {
    const char* name;
    int width, height;
    Vec3 eye, eyeAngles;
    float fov;
    std::function<void(World&)> build;
};

void Characters(World& world) {
    Ground(world, Color::Hex(0x9CC5A1), {40, 0.1f, 40});
    const auto& looks = ch::CharacterLooks();
    for (std::size_t i = 0; i < looks.size(); ++i) {
        // Four looks stand at x = -6.6, -3.3, 0 and 3.3; the officer at 6.8 takes about the next
        // place in the row.
        GameObject* root =
            Place(world, looks[i].idHero.c_str(), {-6.6f + 3.3f * static_cast<float>(i), 0, 0}, 180);
        GameObject* model = ch::BuildCharacterModel(*root, looks[i]);
        Pose(model, i % 2 ? ch::HeroClips().aniActionMenu : ch::HeroClips().aniIdleMenu, 0.3f);
    }
    GameObject* police = Place(world, "Police", {6.8f, 0, 0}, 200);
    Pose(ch::BuildPoliceModel(*police), ch::PoliceClips().aniIdleStart, 0.25f);
}

void Boards(World& world) {
    Ground(world, Color::Hex(0xB0BEC5), {40, 0.1f, 40});
    const auto& codes = ch::BoardCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        GameObject* root = Place(world, codes[i].c_str(), {-4.5f + 3.0f * static_cast<float>(i), 1.2f, 0}, 0);
        // Replaces the zero angles set by Place, tipping the deck towards the camera.
        root->transform()->SetLocalEulerAngles({-50, 0, 0});
        ch::BuildBoardModel(*root, codes[i]);
    }
}

void Riders(World& world) {
    Ground(world, Color::Hex(0x9CC5A1), {40, 0.1f, 40});
    const auto& looks = ch::CharacterLooks();
    for (std::size_t i = 0; i < looks.size(); ++i) {
        GameObject* root =
            Place(world, looks[i].idHero.c_str(), {-6.3f + 4.2f * static_cast<float>(i), 0.3f, 0}, 150);
        GameObject* model = ch::BuildCharacterModel(*root, looks[i]);
        Pose(model, ch::HeroClips().aniRunSkis, 0.2f);
        // The board hangs from a bone of the model, so it follows the pose. Look i takes board
        // code i, so there must be a code for each look. Without that bone no board is drawn.
        if (Transform* bone = model->transform()->FindDeep(ch::kBoneSkis))
            ch::BuildBoardModel(*bone->gameObject(), ch::BoardCodes()[i]);
    }
}

void Poses(World& world) {
    Ground(world, Color::Hex(0x9CC5A1), {60, 0.1f, 40});
    const ch::HeroClipSet& c = ch::HeroClips();
    // Each clip comes with the fraction of its length to show. The order matters: the height below
    // is chosen by index. No clip may be null, since its name is read before Pose could skip it.
    const std::pair<ClipPtr, float> poses[] = {{c.aniRunNormal, 0.0f},     {c.aniJumpNormal[0], 0.4f},
                                               {c.aniJumpNormal[1], 0.4f}, {c.aniDownNormal[0], 0.3f},
                                               {c.aniDownNormal[1], 0.5f}, {c.aniFallNormal, 1.0f},
                                               {c.aniDieFront, 1.0f},      {c.aniDieCatch, 1.0f}};
    int i = 0;
    for (const auto& [clip, at] : poses) {
        const float x = -8.4f + 2.4f * static_cast<float>(i);
        // Only entries 1 and 2, the jumps at 0.4, are raised to y = 1 to appear in mid-air; entry
        // 4 has a larger fraction of 0.5 but stays at 0.
        GameObject* root =
            Place(world, clip->name().c_str(), {x, at > 0.2f && i >= 1 && i <= 2 ? 1.0f : 0.0f, 0}, 120);
        Pose(ch::BuildCharacterModel(*root, "001"), clip, at);
        ++i;
    }
}

void RunView(World& world) {
    Ground(world, Color::Hex(0x8D8F96), {18, 0.1f, 120});
    for (float x : {-2.5f, 2.5f}) {
        MeshBuilder b;
        // The strip is 0.04 thick around y = 0.01, so its top at 0.03 shows above the ground's top
        // at 0.
        b.SetColor(Color::Hex(0xEDEDED)).SetTransform({x, 0.01f, 30}).AddBox({0.2f, 0.04f, 120});
        world.CreateObject("Line")->AddComponent<MeshRenderer>(b.Build(), art::LitMaterial());
    }
    GameObject* hero = Place(world, "Hero", {0, 0, 0}, 0);
    Pose(ch::BuildCharacterModel(*hero, "001"), ch::HeroClips().aniRunNormal, 0.1f);
    GameObject* police = Place(world, "Police", {-1.5f, 0, -5}, 0);
    Pose(ch::BuildPoliceModel(*police), ch::PoliceClips().aniRun, 0.6f);
    GameObject* car = Place(world, "PoliceCar", {5.5f, 0, 3}, -20);
    ch::BuildPoliceCarModel(*car);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "/tmp/quillrun-characters";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: character_screenshot [--out DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    // A failure here is not reported at once: the first picture then cannot be written and the run
    // ends with 1.
    std::filesystem::create_directories(out, ec);
    const Shot shots[] = {
        {"characters", 960, 540, {0, 2.6f, -11.5f}, {6, 0, 0}, 45, Characters},
        {"boards", 960, 540, {0, 3.2f, -8}, {12, 0, 0}, 45, Boards},
        {"riders", 960, 540, {0, 3.0f, -13}, {8, 0, 0}, 45, Riders},
        {"poses", 960, 540, {0, 2.6f, -13}, {6, 0, 0}, 50, Poses},
        {"runview", 480, 800, {0, 7, -12}, {14, 0, 0}, 60, RunView},
    };
    for (const Shot& shot : shots) {
        // A new world for each shot keeps objects of one scene out of the next. The driver is
        // declared after it and so is destroyed first, while the world it was given still exists.
        World world(7);
        WindowDriver driver(world);
        WindowSettings settings;
        settings.offscreen = true;
        settings.vsync = false;
        settings.width = shot.width;
        settings.height = shot.height;
        if (!driver.Open(settings)) {
            std::fprintf(stderr, "character_screenshot: no GL context could be made offscreen\n");
            return 1;
        }
        auto& render = world.System<RenderSystem>();
        // True only for runview, 480 by 800; the other shots are wider than tall.
        render.settings().letterbox = shot.width < shot.height;
        shot.build(world);
        GameObject* eye = world.CreateObject("Camera");
        eye->transform()->SetLocalPosition(shot.eye);
        eye->transform()->SetLocalEulerAngles(shot.eyeAngles);
        auto* camera = eye->AddComponent<Camera>();
        camera->fieldOfView = shot.fov;
        camera->backgroundColor = Color::Hex(0x87CEEB);

        Image picture;
        bool captured = false;
        // Reads back each drawn frame over the previous one, so the last frame decides both the
        // picture and `captured`. The lambda refers to locals of this loop pass and must not be
        // called after it.
        driver.onFrameDrawn = [&] { captured = render.ReadPixels(picture); };
        for (int frame = 0; frame < 4; ++frame)
            driver.Frame(1.0f / 60.0f);
        const std::filesystem::path file = out / (std::string(shot.name) + ".png");
        if (!captured || !WritePng(picture, file)) {
            std::fprintf(stderr, "character_screenshot: no picture for %s\n", shot.name);
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}
