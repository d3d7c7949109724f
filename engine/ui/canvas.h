// ui::Canvas: the root of a tree of widgets drawn over the game. The canvas is the reference size (480 x
// 800 by default) scaled to the screen's content rect; with the letterbox off it grows along the longer
// side so anchored widgets follow the screen's edges. Canvases draw in `sortingOrder`, then in the order
// they were enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace qr::ui {

class Canvas : public Component {
  public:
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The canvas rect in canvas units (origin bottom-left) and canvas units per screen pixel, from the
    // last layout.
    const Rect& rect() const { return rect_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void StoreLayout(const Rect& rect, float pixelsPerUnit) {
        rect_ = rect;
        pixelsPerUnit_ = pixelsPerUnit;
    }

  private:
    Rect rect_{0, 0, 480, 800};
    float pixelsPerUnit_ = 1;
};

}  // namespace qr::ui
