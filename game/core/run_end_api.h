// The end of a run as the runner reaches it: the save-me offer it opens after a crash, and the runner's own
// part of a paid revival. Ending the run and reviving are Modules::HandleGameOver and Modules::HandleReborn.
#pragma once

#include "engine/core/component.h"

namespace qr {

class GameObject;

// The save-me dialog's component (MessageSaveMe), found on Modules::mesSaveMeBox.
class IMessageSaveMe : public Component {
  public:
    // Fills the texts and starts the countdown.
    virtual void StartShowMessage() = 0;
};

struct RunEndApi {
    // The runner's drop of its power-up props before a revival (HeroController::ResetItemUse); the hero's
    // power-up code installs it. Unset, the revival skips that step.
    static inline void (*resetItemUse)(GameObject& hero) = nullptr;
    // statusHero = run at the end of a revival; the hero controller installs it.
    static inline void (*setStatusHeroRun)(GameObject& hero) = nullptr;

    // Shows Modules::mesSaveMeBox, fires "TriOpen" on it and starts its offer (the hero's ShowBoxSaveMe
    // calls this once the state is still over). Nothing without a box.
    static void OpenSaveMeBox();

    // The price of the next revival in keys: 2 to the power timeSaveMe (1, 2, 4 ...), held at the int range.
    static int RevivalPrice();
};

}  // namespace qr
