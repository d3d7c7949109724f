// Rules the track's layouts keep so that what is laid works with the hero as it plays: a "never fall"
// part is one the hero runs onto (a ramp, which ends where a standing train begins), and pickups laid for
// flights hang where a flying hero's body passes.
#pragma once

#include <vector>

#include "game/track/track_content.h"

namespace qr {

// The flying hero's feet (trampoline, jetpack and hoverbike flights hold them there).
inline constexpr float kFlightFeet = 20.0f;

// Appends an error for every object that breaks a rule above.
void CheckPlayRules(const TrackContent& content, std::vector<ContentError>& errors);

}  // namespace qr
