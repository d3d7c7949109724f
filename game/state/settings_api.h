// The settings box and the language box (game/l10n) and what they change in the main screen and the pause
// box (game/core): the interfaces each side reaches the other through. The main screen opens the settings
// box as an IMessageSetting; a language change re-captions every ILanguageCaptions it was given; the
// sensitivity reaches the main screen's swipe thresholds; quitting over the pause box banks the run first.
#pragma once

#include "engine/core/component.h"

namespace qr {

// The settings box, as the main screen and the pause box open it.
class IMessageSetting : public Component {
  public:
    virtual void StartShowMessage() = 0;
};

// Something that sets its captions from the texts in the current language and does so again at once when
// the player picks another (the settings box, the pause box, the main screen).
class ILanguageCaptions {
  public:
    virtual ~ILanguageCaptions() = default;
    virtual void UpdateLanguages() = 0;
};

// The main screen's swipe thresholds, which follow Modules::settings.valueSensitivity.
class ISwipeThresholds {
  public:
    virtual ~ISwipeThresholds() = default;
    virtual void UpdateValueSensitivity() = 0;
};

// The pause box's way home: the run under it ends as the Home button ends it (coins and best score banked,
// back to the menu).
class IRunHome {
  public:
    virtual ~IRunHome() = default;
    virtual void ButtonHomeClick() = 0;
};

}  // namespace qr
