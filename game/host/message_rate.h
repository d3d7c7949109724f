// MessageRate: the rate dialog the main screen offers after some use (from the third launch, until the
// player rates). RATE records that the player rated (saved, so it is not offered again) and opens the
// store's review page in the browser; closing it changes nothing, so it can come back after a later run.
#pragma once

#include "engine/core/ref.h"
#include "game/state/message_rate_api.h"
#include "game/state/settings_api.h"

namespace qr {

namespace ui {
class Text;
}

class MessageRate : public IMessageRate, public ILanguageCaptions {
  public:
    Ref<ui::Text> textTitle, textNote, textButton;

    void StartShowMessage() override;  // sets its captions
    void UpdateLanguages() override { StartShowMessage(); }
    void ButtonRateClick();
    void ButtonCloseClick();

    void Update() override;
};

}  // namespace qr
