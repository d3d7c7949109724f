// IMissions: the mission and the challenge of the day as the rest of the game reaches them: the main
// screen refreshes their buttons and panels, a run's reset clears their progress, pickups advance it.
#pragma once

#include <string_view>

namespace qr {

class IMissions {
  public:
    static constexpr std::string_view kServiceName = "missions and challenges";
    virtual ~IMissions() = default;

    // Clear this run's mission or challenge progress (Modules::ResetGame calls them).
    virtual void ResetMissions() = 0;
    virtual void ResetChallenge() = 0;
    // Refresh the in-run progress panels after a pickup.
    virtual void UpdateValueMissions() = 0;
    virtual void UpdateValueChallenge() = 0;
    // Refresh the menu's mission or challenge button and, with `showMessage`, open its box.
    virtual void StartShowMissions(bool showMessage) = 0;
    virtual void StartShowChallenge(bool showMessage) = 0;
    // Re-caption both after a language change.
    virtual void UpdateLanguage() = 0;
};

}  // namespace qr
