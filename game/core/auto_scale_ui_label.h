// AutoScaleUILabel: a label whose background grows with its text: every frame the background is
// widthStart + characters × widthPerUnit wide, and the text keeps the margin it had to the background.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace qr {

class AutoScaleUILabel : public Component {
  public:
    float widthStart = 100;
    float widthPerUnit = 7;
    Ref<ui::RectTransform> background;
    Ref<ui::Text> myText;
    float deltaWidth = 0;

    void Start() override;
    void Update() override;
};

}  // namespace qr
