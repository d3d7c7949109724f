// MessageTimeCount: the resume countdown dialog. StartCount puts a number copy on it that counts 3, 2, 1, 0
// in real time (its own unscaled animation steps it) and gives game time back on 0.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class MessageTimeCount : public Component {
  public:
    std::string effectTimeShow;  // template of the number copy (set by the pause dialog)
    Vec3 pointShow{0, -35, 0};
    int numberBegin = 3;
    Ref<ui::Text> textStartIn;

    void StartCount();
};

}  // namespace qr
