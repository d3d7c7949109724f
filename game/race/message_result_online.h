// MessageResultOnline: the dialog on the race's result screen. Its one button takes the player back to the
// menu. The run was banked when the result screen was built (RunEffectViewEnemy::HideEffect), so the
// button only leaves.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class MessageResultOnline : public Component {
  public:
    Ref<ui::Text> textButOkay;

    void ShowMessageBox();
    void ButtonOkayClick();
};

}  // namespace qr
