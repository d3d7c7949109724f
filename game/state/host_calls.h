// IHostCalls: what the game asks of the application that hosts it: adverts, the quit dialog, the privacy
// and service pages, rewarded videos. On the desktop these are the game's own cards and dialogs.
#pragma once

#include <string_view>

namespace qr {

class IHostCalls {
  public:
    static constexpr std::string_view kServiceName = "host calls";
    virtual ~IHostCalls() = default;

    // The pause advert ("OnPanelCha"), shown when a run is paused or the results page opens.
    virtual void OnPanelCha() = 0;
    // The host's quit dialog ("QuitM"), asked for by the settings box's quit button.
    virtual void QuitM() = 0;
    // The privacy-policy page ("YinSi"), opened by the settings box's privacy button.
    virtual void YinSi() = 0;
};

}  // namespace qr
