// Calls the track makes into the run's screens that the game core owns. The core installs the function
// when its dialog code lands; until then the call does nothing.
#pragma once

namespace qr {

struct RunCallsApi {
    // Modules::ShowMessageBonusRoad(kind): the bonus-road banner.
    static inline void (*showMessageBonusRoad)(int kind) = nullptr;

    static void ShowMessageBonusRoad(int kind) {
        if (showMessageBonusRoad) showMessageBonusRoad(kind);
    }
};

}  // namespace qr
