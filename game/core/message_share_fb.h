// MessageShareFB: the share dialog the main page opens while the share reward (a hero) is still to win. Its
// button shares the best score (ClickShareFB) and closes it; closing it without sharing unlocks nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class MessageShareFB : public Component {
  public:
    Ref<ui::Text> textTitle, textNote, textButton;

    void StartShowMessage();
    void ButtonShareClick();
    void ButtonCloseClick();
};

}  // namespace qr
