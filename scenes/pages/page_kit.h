// The parts every page of the main scene is built from: the frame (the container placed at its own spot in
// the world, far from the track, with a stage for its models, a camera that draws the stage into the page
// and the page's canvas over it), and the widgets the pages share: the counters bar, caption buttons,
// labels and the navigation row.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class World;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

namespace pages {

// The palette of the pages.
inline constexpr Color kPanel = Color::Hex(0x14203B, 0.9f);
inline constexpr Color kPanelLight = Color::Hex(0x2B3F6C, 0.95f);
inline constexpr Color kAccent = Color::Hex(0xFF8A1F);
inline constexpr Color kGreen = Color::Hex(0x33C05A);
inline constexpr Color kBlue = Color::Hex(0x3F8CFF);
inline constexpr Color kPurple = Color::Hex(0x8E5CFF);
inline constexpr Color kGold = Color::Hex(0xFFD34D);
inline constexpr Color kRed = Color::Hex(0xE5484D);

struct PageFrame {
    GameObject* container = nullptr;
    GameObject* mainCamera = nullptr;  // carries the camera; the page's controller goes here too
    GameObject* stage = nullptr;       // the models stand here (its origin is the middle of the floor)
    GameObject* canvas = nullptr;      // the page's widgets
    float cameraHeight = 1.5f;         // above the floor; the camera looks level along +z

    // A stage point for a canvas point (from the canvas's centre, y up) on the plane z = depthZ: what
    // stands there shows at that canvas point.
    Vec3 StagePointFor(Vec2 canvasPoint, float depthZ = 0) const;
    // Stage units per canvas unit on the plane z = depthZ.
    static float UnitsPerCanvasUnit(float depthZ = 0);
    // The canvas point the floor (y = 0) shows at on the plane z = depthZ.
    float FloorCanvasY(float depthZ = 0) const;
};

// Places `container` at `spot` in the world and gives it the page's camera (looking along +z at the stage,
// drawing its background colours), a stage with a backdrop and a floor, and a canvas drawn under the main
// canvas's dialogs.
// `cameraHeight` sets where the floor shows: the higher the camera, the lower the floor on the page.
PageFrame BuildPageFrame(World& world, GameObject& container, Vec3 spot, Color backdropTop,
                         Color backdropBottom, bool floor, float cameraHeight = 1.5f);

// A label anchored at `anchor` of its parent.
ui::Text* Label(World& world, GameObject* parent, std::string name, std::string text, Vec2 anchor,
                Vec2 offset, Vec2 size, int fontSize, Color color = Color::White(), char fontRole = 'A');
// A picture anchored at `anchor` of its parent.
ui::Image* Picture(World& world, GameObject* parent, std::string name, std::string sprite, Vec2 anchor,
                   Vec2 offset, Vec2 size, Color color = Color::White());
// A button: a coloured pill with a caption child "Text" filling it, or the part of it right of its icon
// child "Icon" when an icon is given. Captions best-fit down to a readable size.
ui::Button* PillButton(World& world, GameObject* parent, const std::string& name, std::string caption,
                       Vec2 anchor, Vec2 offset, Vec2 size, Color color, std::function<void()> onClick,
                       std::string icon = {});
// A round button with an icon.
ui::Button* IconButton(World& world, GameObject* parent, const std::string& name, std::string icon,
                       Vec2 anchor, Vec2 offset, float size, Color color, std::function<void()> onClick);

struct CounterBar {
    ui::Text* coins = nullptr;
    ui::Text* keys = nullptr;
    ui::Text* best = nullptr;  // null when the bar has no best score
};
// The bar along the top: coins, keys and (when asked) the best score.
CounterBar BuildCounterBar(World& world, GameObject* canvas, bool best);

// The navigation row along the bottom: HOME on the left, PLAY in the middle, a third page on the right.
struct NavigationRow {
    ui::Button* home = nullptr;
    ui::Button* play = nullptr;
    ui::Button* other = nullptr;
    ui::Text* playText = nullptr;
};
NavigationRow BuildNavigationRow(World& world, GameObject* canvas, std::function<void()> home,
                                 std::function<void()> play, const std::string& otherName,
                                 std::string otherIcon, std::function<void()> other);

// A callback that runs `method` on `component` while it lives.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> ref(component);
    return [ref, method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

}  // namespace pages
}  // namespace qr
