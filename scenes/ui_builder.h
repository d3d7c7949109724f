// Helpers that build the scene's UI out of plain objects with ui::Text, ui::Image and ui::Button, so the
// scene builders read as a layout rather than as plumbing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace qr {

class World;
class GameObject;
namespace ui {
class Text;
class Image;
class Button;
}  // namespace ui

namespace scene {

// An object under `parent` (null: a root) at a local position; hidden when `active` is false.
GameObject* Object(World& world, std::string name, GameObject* parent, Vec3 localPosition = {},
                   bool active = true);
ui::Text* Text(World& world, std::string name, GameObject* parent, std::string text, Vec3 localPosition = {},
               int fontSize = 28);
ui::Image* Image(World& world, std::string name, GameObject* parent, std::string sprite,
                 Vec3 localPosition = {});
// A button with a picture and an optional caption child "Text".
ui::Button* Button(World& world, std::string name, GameObject* parent, std::function<void()> onClick,
                   std::string caption = {}, Vec3 localPosition = {});
// A dialog: hidden, with a background picture and a close button that hides it again.
GameObject* Dialog(World& world, std::string name, GameObject* parent);

}  // namespace scene
}  // namespace qr
