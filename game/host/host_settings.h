// HostSettings: what the desktop host needs to know: the addresses it opens in the browser and whether its
// house cards stand in for adverts. Each has a built-in value and can be set from the environment:
//   QUILLRUN_PRIVACY_URL, QUILLRUN_SERVICE_URL, QUILLRUN_STORE_URL   (http or https addresses)
//   QUILLRUN_HOUSE_CARDS=0                                            (no card for the pause and plain
//   advert) QUILLRUN_VIDEO_SECONDS=S                                          (length of a rewarded video
//   card, 1..60)
#pragma once

#include <string>

namespace qr {

struct HostSettings {
    std::string privacyPolicyAddress = "https://quillrun.example.org/privacy";
    std::string customerServiceAddress = "https://quillrun.example.org/support";
    std::string storeAddress = "https://quillrun.example.org/review";
    bool houseCards = true;
    float videoSeconds = 5;

    // The settings in use: the built-in values with the environment's laid over them (read once).
    static HostSettings& Current();
    // Reads the environment over the built-in values (an address that is not http or https is ignored with
    // a log line, keeping the built-in one).
    static HostSettings FromEnvironment();
};

}  // namespace qr
