#include "scenes/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace qr::scene {

GameObject* Object(World& world, std::string name, GameObject* parent, Vec3 localPosition, bool active) {
    GameObject* object = world.CreateObject(std::move(name), parent ? parent->transform() : nullptr);
    object->transform()->SetLocalPosition(localPosition);
    if (!active) object->SetActive(false);
    return object;
}

ui::Text* Text(World& world, std::string name, GameObject* parent, std::string text, Vec3 localPosition,
               int fontSize) {
    auto* label = Object(world, std::move(name), parent, localPosition)->AddComponent<ui::Text>();
    label->SetText(std::move(text));
    label->fontSize = fontSize;
    return label;
}

ui::Image* Image(World& world, std::string name, GameObject* parent, std::string sprite, Vec3 localPosition) {
    auto* image = Object(world, std::move(name), parent, localPosition)->AddComponent<ui::Image>();
    image->sprite = std::move(sprite);
    return image;
}

ui::Button* Button(World& world, std::string name, GameObject* parent, std::function<void()> onClick,
                   std::string caption, Vec3 localPosition) {
    GameObject* object = Object(world, name, parent, localPosition);
    object->AddComponent<ui::Image>()->sprite = name;
    auto* button = object->AddComponent<ui::Button>();
    if (onClick) button->AddListener(std::move(onClick));
    if (!caption.empty()) Text(world, "Text", object, std::move(caption));
    return button;
}

GameObject* Dialog(World& world, std::string name, GameObject* parent) {
    GameObject* box = Object(world, name, parent);
    box->AddComponent<ui::Image>()->sprite = "DialogBackground";
    Ref<GameObject> self(box);
    Button(world, "ButtonClose", box,
           [self] {
               if (self) self->SetActive(false);
           },
           "X", {200, 300, 0});
    box->SetActive(false);
    return box;
}

}  // namespace qr::scene
