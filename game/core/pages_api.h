// The dialogs and panels the main screen and the end of a run open, as they call them: the pause box, the
// settings box, the rate box, the rival panel of an online race, the not-enough-keys box and the pages
// after a run. Each dialog's component derives from one of these.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/message_rate_api.h"
#include "game/state/pages.h"
#include "game/state/race_dialogs.h"  // the race panel and the opponent search
#include "game/state/settings_api.h"  // the settings box (IMessageSetting), built by game/l10n

namespace qr {

class PageMainGame;
namespace ui {
class Image;
}

class IMessagePauseGame : public Component {
  public:
    virtual void ShowMessageBox() = 0;
};

// A button's enabled and disabled look (the pause button is disabled in an online race).
class IButtonStatus : public Component {
  public:
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

// The not-enough-keys box (Modules::scene.mesNotEnoughKey): shows the keys needed and owned.
class IMessageBuyKeys : public Component {
  public:
    virtual void StartShowMessage() = 0;
};

// The colour effect on a banner text; the run's banners change its end colour.
class IGradient : public Component {
  public:
    virtual void SetEndColor(Color color) = 0;
};

}  // namespace qr
