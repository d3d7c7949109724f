// IShareTarget: where a share goes on this machine: the system clipboard and the browser. The desktop app
// provides them through its window system; a session without one (headless) has neither, and says so.
#pragma once

#include <string_view>

namespace qr {

class IShareTarget {
  public:
    static constexpr std::string_view kServiceName = "share target";
    virtual ~IShareTarget() = default;

    // Puts `text` on the clipboard; false when there is no clipboard or it refused the text.
    virtual bool CopyToClipboard(std::string_view text) = 0;
    // Opens an http(s) address in the player's browser; false when it could not be opened.
    virtual bool OpenInBrowser(std::string_view url) = 0;
};

}  // namespace qr
