// Opening a web address in the player's browser: the privacy policy, the customer-service page and the
// store page for rating. Only http and https addresses are opened; anything else is refused with a log
// line, so a configured value can never start another program or open a local file.
#pragma once

#include <string>
#include <string_view>

namespace qr {

// True for an http:// or https:// address with a host and no spaces, quotes or control characters.
bool IsWebAddress(std::string_view address);

class Browser {
  public:
    virtual ~Browser() = default;
    // Opens the address; false (and logged) when it is not a web address or no browser could be started.
    virtual bool OpenAddress(std::string_view address) = 0;

    // The browser in use: the one installed with Use(), else the desktop's (xdg-open, or the program named
    // by QUILLRUN_BROWSER).
    static Browser& Current();
    // Installs `browser` (not owned); null restores the desktop's.
    static void Use(Browser* browser);
};

// A browser that only remembers what it was asked to open (tests).
class RecordingBrowser : public Browser {
  public:
    std::string lastAddress;
    int opened = 0;
    bool OpenAddress(std::string_view address) override;
};

}  // namespace qr
