// The mission and challenge controllers as the main screen calls them: refreshing their menu buttons and
// panels. The controllers derive from these and sit on the main camera next to the main screen.
#pragma once

#include "engine/core/component.h"

namespace qr {

class IMissionsController : public Component {
  public:
    // Refreshes the mission button and, with `showMessage`, opens the mission box.
    virtual void StartShowMessage(bool showMessage) = 0;
    virtual void UpdateLanguage() = 0;
};

class IChallengeController : public Component {
  public:
    virtual void StartShowMessage(bool showMessage) = 0;
    virtual void UpdateLanguage() = 0;
};

// The panel refreshes of the mission and challenge progress; the missions code installs them.
struct MissionsApi {
    static inline void (*updateValueMissions)() = nullptr;
    static inline void (*updateValueChallenge)() = nullptr;

    static void UpdateValueMissions() {
        if (updateValueMissions) updateValueMissions();
    }
    static void UpdateValueChallenge() {
        if (updateValueChallenge) updateValueChallenge();
    }
};

}  // namespace qr
