/*
 * Checks an address and hands it to an external program, or to whichever Browser was installed in
 * place of the desktop one. Both implementations here apply IsWebAddress first, so a test sees the
 * same refusals as the game.
 */
#include "game/platform/browser.h"

#include <cstdlib>
#include <vector>

#include "engine/io/log.h"
#include "game/platform/process_launch.h"

namespace qr {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

class DesktopBrowser final : public Browser {
  public:
    bool OpenAddress(std::string_view address) override {
        if (!IsWebAddress(address)) {
            Log::Warning("not opened: \"", address, "\" is not an http or https address");
            return false;
        }
        const char* configured = std::getenv("QUILLRUN_BROWSER");
        // An empty variable counts as unset. The value is passed on whole as the program's name,
        // not split into arguments.
        const std::string opener = configured && *configured ? configured : "xdg-open";
        if (!LaunchDetached({opener, std::string(address)})) {
            Log::Warning("no browser could be started (", opener, ") for ", address);
            return false;
        }
        return true;
    }
};

Browser* installed = nullptr;

}  // namespace

bool IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWith(address, "https://"))
        rest = address.substr(8);
    else if (StartsWith(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
    if (address.size() > 2048) return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes above 0x7F pass.
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

Browser& Browser::Current() {
    static DesktopBrowser desktop;
    return installed ? *installed : desktop;
}

// The pointer is kept as given, so the browser must outlive its use.
void Browser::Use(Browser* browser) {
    installed = browser;
}

bool RecordingBrowser::OpenAddress(std::string_view address) {
    // A refused address leaves both the count and the last address unchanged.
    if (!IsWebAddress(address)) return false;
    lastAddress = std::string(address);
    ++opened;
    return true;
}

}  // namespace qr
