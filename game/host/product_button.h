// ProductButton: one video pack on a shop shelf (title, count and kind, "free" price, picture, sale badge).
// Its press asks for the pack's video (IVideoRewards::GameVideo); presses while a video runs are ignored.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

struct ProductIAP;
namespace ui {
class Image;
class Text;
}  // namespace ui

class ProductButton : public Component {
  public:
    std::string productID;
    std::string Name;
    Ref<ui::Text> textTitle, textCount, textPrice, textButton;
    Ref<ui::Image> image, iconSale;

    // Takes the record's id and name and shows it in the current language.
    void Fill(const ProductIAP& product);
    void OnClick();
};

}  // namespace qr
