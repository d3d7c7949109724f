// Measures what the real hero does at a game speed (the character template with its clips, on flat ground
// in a real world): the lane change, the jump frame by frame, the roll and a fall, as the track's fairness
// check needs them.
#pragma once

#include "game/track/pair_fairness.h"

namespace qr::testing {

// The hero's reach at `speedGame`, stepped in frames of the game (1/60 s).
HeroReach MeasureHeroReach(float speedGame);

// The game speeds a segment can be met at: from the start of a run to the top speed (with the one ramp
// step that can pass it), `count` of them evenly spread.
std::vector<float> RunSpeeds(int count);

}  // namespace qr::testing
