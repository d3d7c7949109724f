// The runner's body on a character template: the hero controller with its movement tuning, the physics
// body, the body collider and the ray point at the feet. The character's looks are added beside it.
#pragma once

#include "game/track/track_play_rules.h"

namespace qr {

class GameObject;

// Hero body collider: 1 wide, 3 tall, 1 deep, feet at the root (a roll halves the height to 1.5, under
// the 1.75 clearance of a roll barrier).
inline constexpr float kHeroWidth = 1.0f;
inline constexpr float kHeroHeight = 3.0f;
// The feet's height during jetpack, trampoline and hoverbike flights; the flying coins and power-ups hang
// at the middle of the body there, so a flight collects them.
inline constexpr float kFlightHeight = kFlightFeet;
inline constexpr float kFlightPickupHeight = kFlightHeight + 0.5f * kHeroHeight;

// Adds HeroController, Rigidbody, the "HeroCollider" child (BoxCollider) and the "PointCheckRay" child to
// `root`, puts them on the "TPW-Hero" layer and sets the tuned movement values.
void AddHeroController(GameObject& root);

}  // namespace qr
