/*
 * Holds the shared parts of the pages: a frame with stage, backdrop, camera and canvas, the
 * conversion between canvas points and stage points, and helpers for labels, pictures, buttons and
 * the counter and navigation rows. The conversion rests on the camera constants and the height
 * kept in the frame, so the camera must stay level and where BuildPageFrame puts it. Larger
 * helpers are built from smaller ones and may find their parts by child name.
 */
#include "scenes/pages/page_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"
#include "scenes/ui_builder.h"

namespace qr::pages {
namespace {

// The page camera: level, above the floor's middle, 8 units in front of the stage.
constexpr float kCameraZ = -8;
constexpr float kFieldOfView = 60;
constexpr float kReferenceHeight = 800;
// Pages are drawn under the main canvas, whose dialogs (the video card, the quit dialog) open over them.
constexpr int kPageCanvasOrder = -1;

constexpr Color kShadow = Color(0, 0, 0, 0.6f);

// The smallest size a caption may shrink to on the 480 x 800 canvas and still be read.
constexpr int kSmallestReadableSize = 12;

// Best fit for a caption of `fontSize`: a text that does not fit its rect (a longer language) shrinks to
// about seven tenths of its size, never below the readable size.
int FitFloor(int fontSize) {
    // The outer min keeps the floor from passing the font size itself. For example 36 gives 25, 14
    // gives 10 and is raised to 12, and 10 stays 10.
    return std::min(fontSize, std::max(kSmallestReadableSize, static_cast<int>(std::lround(fontSize * 0.7))));
}

void Backdrop(World& w, GameObject& stage, Color top, Color bottom, bool floor) {
    const std::string key = "page/backdrop/" + std::to_string(top.r) + std::to_string(top.g) +
                            std::to_string(top.b) + std::to_string(bottom.r) + std::to_string(bottom.b) +
                            (floor ? "f" : "");
    MeshHandle mesh = art::CachedMesh(key, [&](MeshBuilder& b) {
        art::ArtPen pen(b);
        // A wall of bands from the bottom colour to the top one, far behind the stage.
        constexpr int kBands = 28;
        const float height = 34, bottomY = -12;
        for (int i = 0; i < kBands; ++i) {
            // Position and blend both use the band's middle. The blend is eased so the ends change
            // slowly: band 7 has t = 0.268 but mixes in 0.177 of the top colour. The extra 0.02 of
            // height makes neighbours overlap, so no slit shows between bands.
            const float t = (static_cast<float>(i) + 0.5f) / kBands;
            const float y = bottomY + height * (static_cast<float>(i) + 0.5f) / kBands;
            pen.Box(art::Mix(bottom, top, t * t * (3 - 2 * t)), {0, y, 16},
                    {60, height / kBands + 0.02f, 0.2f});
        }
        if (floor) {
            // A round floor under the models, in a lighter shade, with a rim.
            pen.Cylinder(art::Mix(bottom, Color::White(), 0.25f), {0, -0.06f, 0.5f}, 3.2f, 0.12f, 40);
            // The inner disc's top is at y 0.01 and the outer one's at 0, so the lighter disc wins
            // without flicker and 0.6 of the outer one remains as the rim.
            pen.Cylinder(art::Mix(bottom, Color::White(), 0.45f), {0, -0.05f, 0.5f}, 2.6f, 0.12f, 40);
        }
    });
    GameObject* wall = w.CreateObject("Backdrop", stage.transform());
    wall->AddComponent<MeshRenderer>(mesh, art::GlowMaterial());
}

}  // namespace

PageFrame BuildPageFrame(World& w, GameObject& container, Vec3 spot, Color top, Color bottom, bool floor,
                         float cameraHeight) {
    PageFrame frame;
    frame.cameraHeight = cameraHeight;
    frame.container = &container;
    container.transform()->SetPosition(spot);
    frame.stage = scene::Object(w, "Stage", &container);
    Backdrop(w, *frame.stage, top, bottom, floor);
    frame.mainCamera = scene::Object(w, "MainCamera", &container, {0, cameraHeight, kCameraZ});
    auto* camera = frame.mainCamera->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 60;
    camera->clearFlags = CameraClear::SolidColor;
    // Matches the lowest band of the backdrop, so the view past the wall's lower edge blends in.
    camera->backgroundColor = bottom;
    camera->depth = 10;  // over the main camera, which still draws the (hidden) track behind
    auto* canvasObject = scene::Object(w, "Canvas", &container);
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kPageCanvasOrder;
    frame.canvas = canvasObject;
    return frame;
}

// World units covered by one canvas unit at a stage depth, for a canvas 800 high. At depth 0 the
// camera is 8 away and sees 2 * 8 * tan(30 degrees) = 9.24 units of height, so the result is
// 0.01155; at depth 16 it is three times that. The depth must be greater than -8, the camera's own
// place, where the result would be zero.
float PageFrame::UnitsPerCanvasUnit(float depthZ) {
    const float distance = depthZ - kCameraZ;
    const float halfHeight = distance * std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    return 2 * halfHeight / kReferenceHeight;
}

// Canvas points count from the middle of the screen, which is at the camera's height. With the
// camera at 1.155, the point (0, -100) at depth 0 lands at y 0, on the floor.
Vec3 PageFrame::StagePointFor(Vec2 canvasPoint, float depthZ) const {
    const float k = UnitsPerCanvasUnit(depthZ);
    return {canvasPoint.x * k, cameraHeight + canvasPoint.y * k, depthZ};
}

// The reverse for a stage height of 0: the canvas y at which the floor appears at that depth.
float PageFrame::FloorCanvasY(float depthZ) const {
    return -cameraHeight / UnitsPerCanvasUnit(depthZ);
}

ui::Text* Label(World& w, GameObject* parent, std::string name, std::string text, Vec2 anchor, Vec2 offset,
                Vec2 size, int fontSize, Color color, char fontRole) {
    ui::Text* label = scene::Text(w, std::move(name), parent, std::move(text));
    scene::Place(label->gameObject(), anchor, offset, size);
    label->fontSize = fontSize;
    label->minFontSize = FitFloor(fontSize);
    label->color = color;
    label->fontRole = fontRole;
    // The shadow belongs to font role 'A'; text of another role, such as the 'B' notes, is drawn
    // without one.
    label->shadowColor = fontRole == 'A' ? kShadow : Color::Clear();
    return label;
}

ui::Image* Picture(World& w, GameObject* parent, std::string name, std::string sprite, Vec2 anchor,
                   Vec2 offset, Vec2 size, Color color) {
    ui::Image* image = scene::Image(w, std::move(name), parent, std::move(sprite));
    scene::Place(image->gameObject(), anchor, offset, size);
    image->color = color;
    // A square rect keeps the sprite's proportions; any other, such as a 360 by 16 bar, lets the
    // sprite stretch to fill it.
    image->preserveAspect = size.x == size.y;
    return image;
}

// The inner sizes follow from the height. A pill 58 high has an icon of 36 centred 29 from the
// left, a caption starting at 49 and a font of 24 that may shrink to 17.
ui::Button* PillButton(World& w, GameObject* parent, const std::string& name, std::string caption,
                       Vec2 anchor, Vec2 offset, Vec2 size, Color color, std::function<void()> onClick,
                       std::string icon) {
    ui::Button* button = scene::Button(w, name, parent, std::move(onClick));
    GameObject* o = button->gameObject();
    scene::Place(o, anchor, offset, size);
    auto* image = o->GetComponent<ui::Image>();
    image->sprite = "Pill";
    image->color = color;
    const float iconSize = size.y * 0.62f;
    // Read before icon is moved from, since the caption's left edge below still depends on it.
    const bool hasIcon = !icon.empty();
    if (hasIcon) Picture(w, o, "Icon", std::move(icon), {0, 0.5f}, {size.y * 0.5f, 0}, {iconSize, iconSize});
    // CaptionOf in the dialogs and BuildNavigationRow look the caption up by the child name Text,
    // so the name must stay.
    ui::Text* label = scene::Text(w, "Text", o, std::move(caption));
    // The caption is centred in the pill beside its icon: a longer language's caption shrinks or wraps
    // there rather than running under the icon.
    const float left = hasIcon ? size.y * 0.5f + iconSize * 0.5f + 2 : 6;
    scene::Fill(label->gameObject(), left, 0, 6, 0);
    label->fontSize = static_cast<int>(size.y * 0.42f);
    label->minFontSize = FitFloor(label->fontSize);
    label->shadowColor = kShadow;
    return button;
}

ui::Button* IconButton(World& w, GameObject* parent, const std::string& name, std::string icon, Vec2 anchor,
                       Vec2 offset, float size, Color color, std::function<void()> onClick) {
    ui::Button* button = scene::Button(w, name, parent, std::move(onClick));
    GameObject* o = button->gameObject();
    scene::Place(o, anchor, offset, {size, size});
    auto* image = o->GetComponent<ui::Image>();
    image->sprite = "RoundedRectSmall";
    image->color = color;
    Picture(w, o, "Icon", std::move(icon), {0.5f, 0.5f}, {}, {size * 0.64f, size * 0.64f});
    return button;
}

CounterBar BuildCounterBar(World& w, GameObject* canvas, bool best) {
    CounterBar bar;
    auto pill = [&](const char* name, const char* icon, float x) {
        GameObject* holder = scene::Object(w, name, canvas);
        scene::Place(holder, {0, 1}, {x, -38}, {136, 44});
        holder->AddComponent<ui::Image>()->sprite = "Pill";
        holder->GetComponent<ui::Image>()->color = kPanel;
        Picture(w, holder, "Icon", icon, {0, 0.5f}, {22, 0}, {36, 36});
        ui::Text* value = Label(w, holder, "Value", "0", {0, 0.5f}, {84, 0}, {96, 40}, 24);
        value->alignment = ui::TextAlign::MiddleCenter;
        return value;
    };
    bar.coins = pill("Coins", "IconCoin", 80);
    bar.keys = pill("Keys", "IconKey", 226);
    if (best) {
        GameObject* holder = scene::Object(w, "Best", canvas);
        scene::Place(holder, {1, 1}, {-92, -38}, {160, 44});
        holder->AddComponent<ui::Image>()->sprite = "Pill";
        holder->GetComponent<ui::Image>()->color = kPanel;
        Picture(w, holder, "Icon", "IconTrophy", {0, 0.5f}, {22, 0}, {30, 30}, kGold);
        bar.best = Label(w, holder, "Value", "0", {0, 0.5f}, {94, 0}, {110, 40}, 22, kGold);
    }
    return bar;
}

NavigationRow BuildNavigationRow(World& w, GameObject* canvas, std::function<void()> home,
                                 std::function<void()> play, const std::string& otherName,
                                 std::string otherIcon, std::function<void()> other) {
    NavigationRow row;
    row.home =
        IconButton(w, canvas, "ButtonHome", "IconHome", {0, 0}, {56, 56}, 76, kPanelLight, std::move(home));
    row.play = PillButton(w, canvas, "ButtonPlay", "PLAY", {0.5f, 0}, {0, 56}, {210, 76}, kGreen,
                          std::move(play), "IconPlay");
    if (GameObject* text = row.play->transform()->Find("Text")->gameObject())
        row.playText = text->GetComponent<ui::Text>();
    // The third button exists only with a handler: an empty function means no button, and
    // row.other keeps its initial value.
    if (other)
        row.other = IconButton(w, canvas, otherName, std::move(otherIcon), {1, 0}, {-56, 56}, 76, kPurple,
                               std::move(other));
    return row;
}

}  // namespace qr::pages
