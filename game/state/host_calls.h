// IHostCalls: what the game asks of the application that hosts it: adverts, the quit dialog, the privacy
// and service pages, rewarded videos. On the desktop these are the game's own cards and dialogs.
#pragma once

#include <string_view>

namespace qr {

class IHostCalls {
  public:
    static constexpr std::string_view kServiceName = "host calls";
    virtual ~IHostCalls() = default;

    // The plain advert ("ChaPing").
    virtual void ChaPing() = 0;
    // The pause advert ("OnPanelCha"), shown when a run is paused or the results page opens.
    virtual void OnPanelCha() = 0;
    // The quit dialog ("QuitM"); confirming it ends the application (QuitCallBack).
    virtual void QuitM() = 0;
    // The customer-service page ("KeFu").
    virtual void KeFu() = 0;
    // The privacy policy ("YinSi").
    virtual void YinSi() = 0;
    // A rewarded video ("GameVideo"); a view watched to the end is answered with
    // IVideoRewards::GameVideoCallBack.
    virtual void GameVideo() = 0;
    // The host's answer to a confirmed quit: the application ends.
    virtual void QuitCallBack() = 0;
};

}  // namespace qr
