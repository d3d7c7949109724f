/*
 * Builds the host's settings by laying environment variables over the defaults of the struct. A
 * value that fails its check leaves the default in place, so callers get a usable setting whatever
 * the environment holds.
 */
#include "game/host/host_settings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/io/log.h"
#include "game/platform/browser.h"

namespace qr {
namespace {

// An unset and an empty variable both keep the address silently; only a filled one of the wrong
// kind is logged.
void ReadAddress(const char* name, std::string& address) {
    const char* value = std::getenv(name);
    if (!value || !*value) return;
    if (!IsWebAddress(value)) {
        Log::Warning(name, " is not an http or https address; keeping ", address);
        return;
    }
    address = value;
}

}  // namespace

HostSettings HostSettings::FromEnvironment() {
    HostSettings settings;
    ReadAddress("QUILLRUN_PRIVACY_URL", settings.privacyPolicyAddress);
    ReadAddress("QUILLRUN_SERVICE_URL", settings.customerServiceAddress);
    ReadAddress("QUILLRUN_STORE_URL", settings.storeAddress);
    if (const char* cards = std::getenv("QUILLRUN_HOUSE_CARDS")) {
        const std::string_view v = cards;
        // Only these exact lower-case words turn the cards off; any other value, even an empty
        // one, leaves them on.
        settings.houseCards = !(v == "0" || v == "off" || v == "no" || v == "false");
    }
    if (const char* seconds = std::getenv("QUILLRUN_VIDEO_SECONDS")) {
        const std::string_view v = seconds;
        float parsed = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), parsed);
        // The end check rejects trailing characters such as "5s", and the range check also rejects
        // "nan", since comparisons with it are false.
        if (ec == std::errc() && end == v.data() + v.size() && parsed >= 1 && parsed <= 60)
            settings.videoSeconds = parsed;
        else
            Log::Warning("QUILLRUN_VIDEO_SECONDS needs 1 to 60 seconds; keeping ", settings.videoSeconds);
    }
    return settings;
}

HostSettings& HostSettings::Current() {
    // Built on the first call, so later changes to the environment are not seen.
    static HostSettings settings = FromEnvironment();
    return settings;
}

}  // namespace qr
