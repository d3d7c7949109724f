// The daily mission's and challenge's progress when the hero picks up one of their tokens: counting, the
// reward when the record is complete, and the in-run panels that show how far the player is.
#pragma once

#include <string_view>

namespace qr {

// A mission token: one more of the items the mission asks for.
void AdvanceMissions();
// A challenge token with its letter and the position in the word it was set up for. True when it showed the
// challenge panel, which the caller hides again kChallengePanelSeconds later.
constexpr float kChallengePanelSeconds = 2;
bool AdvanceChallenge(std::string_view letter, int indexLetter);
// Hides Modules::scene.panelChallenge (the delayed end of a challenge panel shown by a pickup).
void HideChallengePanel();

}  // namespace qr
