// ChangeImageClick: an entry of the characters or boards list. Its press tells the page which item was
// tapped and lights the entry; the lit look also sets its thumbnail spinning.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class GameObject;
class PageConstructHero;
namespace ui {
class Image;
}

class ChangeImageClick : public Component {
  public:
    enum class List { heroes, boards };

    std::string codeObject;
    List list = List::heroes;
    Ref<PageConstructHero> page;
    Ref<ui::Image> frame;       // the entry's picture
    Ref<GameObject> thumbnail;  // the item's small model
    std::string spriteFrontButton = "RoundedRect", spriteOriginButton = "RoundedRect";
    Color colorFontButton = Color::Hex(0xFF8A1F), colorOriginButton = Color::Hex(0x2B3F6C, 0.9f);
    float spinSpeed = 90;        // degrees per second of a lit thumbnail
    Vec3 spinAxis = Vec3::Up();  // in world space: characters turn round, boards spin in the picture

    void ButtonClick();
    void OpenImageFront();
    void CloseImageFront();
    bool lit() const { return lit_; }

    void Update() override;
    void OnDestroy() override;

  private:
    bool lit_ = false;
};

}  // namespace qr
