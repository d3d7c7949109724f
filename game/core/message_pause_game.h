// MessagePauseGame: the pause dialog. Opening it stops game time (time scale 0); resume hands over to the
// resume countdown, which gives time back after 3, 2, 1, 0 in real time; home banks the run and goes to
// the menu without the results page.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "game/core/pages_api.h"

namespace qr {

namespace ui {
class Text;
}

class MessagePauseGame : public IMessagePauseGame, public ILanguageCaptions, public IRunHome {
  public:
    Ref<GameObject> countTimeResume;  // the resume countdown dialog (the main screen's mesCountTime)
    std::string effectCount;          // template of the countdown number
    Ref<ui::Text> textSetting, textGoHome, textButUpVideo;
    // The main screen the home button returns to (set by the scene).
    Ref<PageMainGame> pageMainGame;

    void ShowMessageBox() override;
    void UpdateLanguages() override;
    void ButtonCloseClick();
    void ButtonHomeClick() override;

    void Update() override;

  private:
    bool closing_ = false;           // resume pressed: the box is on its way out
    std::uint64_t openedFrame_ = 0;  // the back key that opened the box must not close it at once
};

}  // namespace qr
