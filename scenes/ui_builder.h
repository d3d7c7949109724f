// Helpers that build the scene's UI out of plain objects with ui::Text, ui::Image and ui::Button, so the
// scene builders read as a layout rather than as plumbing; and the look of the main scene's canvas (rects,
// pictures, fonts) laid over the objects the game uses, keeping their names and places in the tree.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace qr {

class World;
class GameObject;
class PageMainGame;
namespace ui {
class Text;
class Image;
class Button;
class Canvas;
class RectTransform;
}  // namespace ui

namespace scene {

// The root of a drawn UI tree (480 x 800 reference canvas scaled to the screen).
ui::Canvas* Canvas(World& world, std::string name);
// An object under `parent` (null: a root) at a local position; hidden when `active` is false.
GameObject* Object(World& world, std::string name, GameObject* parent, Vec3 localPosition = {},
                   bool active = true);
ui::Text* Text(World& world, std::string name, GameObject* parent, std::string text, Vec3 localPosition = {},
               int fontSize = 28);
// A picture 64 x 64 around its local position (Place changes the rect).
ui::Image* Image(World& world, std::string name, GameObject* parent, std::string sprite,
                 Vec3 localPosition = {});
// A button (160 x 64) with a picture and an optional caption child "Text".
ui::Button* Button(World& world, const std::string& name, GameObject* parent, std::function<void()> onClick,
                   std::string caption = {}, Vec3 localPosition = {});
// A dialog: hidden, with a panel picture and a close button that hides it again.
GameObject* Dialog(World& world, const std::string& name, GameObject* parent);

// ---- rects ----
// The object's rect (added when missing): anchored at `anchor` of the parent (0..1 each way), its `pivot`
// `offset` away from there, `size` big.
ui::RectTransform* Place(GameObject* object, Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
// Stretched over the parent with insets (left, bottom, right, top).
ui::RectTransform* Fill(GameObject* object, float left = 0, float bottom = 0, float right = 0, float top = 0);

// ---- the main scene's look ----
// Rects, pictures and fonts of the menu, the HUD, the panels, the banners and the dialogs under `canvas`
// (the tree main_game_scene builds), plus the pieces they lack (icons, backgrounds, banner texts, the
// save-me ring, the countdown). `page` binds the menu buttons it adds.
void StyleMainGameCanvas(World& world, GameObject* canvas, PageMainGame* page);
// The templates: the consumable button and the power-up timer panel (left or right column).
void StyleBuyButton(GameObject& root);
void StyleItemPanel(GameObject& root, bool leftColumn);
void StyleAddPointPopup(GameObject& root);

}  // namespace scene
}  // namespace qr
