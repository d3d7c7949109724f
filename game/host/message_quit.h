// MessageQuit: the game's own quit dialog on the desktop (the host's quit dialog "QuitM"). QUIT ends the
// application through the host's QuitCallBack; cancel and the back key close the dialog.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

namespace ui {
class Text;
}

class MessageQuit : public Component, public ILanguageCaptions {
  public:
    Ref<ui::Text> textTitle, textQuit, textCancel;

    void StartShowMessage();
    void UpdateLanguages() override;
    void ButtonQuitClick();
    void ButtonCancelClick();

    void Update() override;
};

}  // namespace qr
