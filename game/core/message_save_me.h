// MessageSaveMe: the save-me offer after a crash. It shows the revival price in keys and a countdown ring
// that empties over timeCooldown seconds counted in physics steps (it stands still while paused); paying
// revives the runner, not paying (expiry or a tap outside) ends the run.
#pragma once

#include "engine/core/ref.h"
#include "game/core/run_end.h"

namespace qr {

namespace ui {
class Image;
class Text;
}  // namespace ui

class MessageSaveMe : public IMessageSaveMe {
  public:
    Ref<ui::Image> iconCooldown;  // countdown ring, filled from 1 to 0
    Ref<ui::Text> textKey;        // price of the revival in keys
    Ref<ui::Text> totalTextKey;   // keys owned
    int timeCooldown = 3;         // length of the offer in seconds
    bool mesShow = false;         // the countdown is running
    int totalTime = 0;            // length of the offer in physics steps
    int tunTime = 0;              // physics steps elapsed
    Ref<ui::Text> textSaveMe, textButUpVideo;

    void StartShowMessage() override;
    void ButtonSaveMeClick();
    void PanelOutsideClick();

    void FixedUpdate() override;

  private:
    // Expiry or a tap outside: the first-time bonus when still due, otherwise game over; the box goes.
    void EndRunFromOffer();
};

}  // namespace qr
