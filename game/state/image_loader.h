// IImageLoader: pictures fetched from an address into an image widget (players' avatars on the panels
// and lists).
#pragma once

#include <string_view>

#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Image;
}

class IImageLoader {
  public:
    static constexpr std::string_view kServiceName = "pictures";
    virtual ~IImageLoader() = default;

    // Starts fetching the picture at `url` into `target`; the widget keeps its picture until it arrives.
    virtual void LoadImage(std::string_view url, Ref<ui::Image> target) = 0;
};

}  // namespace qr
