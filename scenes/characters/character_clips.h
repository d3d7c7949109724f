// The runners' clips: one shared set for every character (they share the rig), one clip per slot of the
// hero controller, and the lengths each is made to. A length is the clip's own time; the controller plays
// clips faster (running loops at 1.75, jumps at 5.25, side steps at 2.25, rolls and the other one-shots at
// 3 with the default speed factors), so the real-time durations below are what a player sees.
#pragma once

#include <vector>

#include "engine/anim/animation_clip.h"
#include "game/runner/hero_clip_slots.h"

namespace qr {
class Animation;
class HeroController;
}  // namespace qr

namespace qr::characters {

// Clip lengths in clip seconds (real seconds × the speed the controller plays them at).
namespace clip_length {
inline constexpr float run = 0.875f;          // a stride pair in 0.5 s at 1.75
inline constexpr float runSkis = 1.4f;        // a board bob in 0.8 s
inline constexpr float runFly = 1.75f;        // jetpack / hoverbike sway in 1 s
inline constexpr float runJumper = 3.0f;      // trampoline launch and flip, 1 s at 3
inline constexpr float runBonus = 1.5f;       // bonus-road leap, 0.5 s at 3
inline constexpr float jump = 3.6f;           // take-off to the drop, about 0.7 s at 5.25
inline constexpr float jumpPowerLoop = 3.0f;  // one somersault per 0.5 s at 6 (looped)
inline constexpr float jumpSkisPower = 4.2f;  // a full spin in 0.8 s at 5.25
inline constexpr float side = 0.45f;          // a lane change: 5 units at 25/s, 0.2 s at 2.25
inline constexpr float down = 2.1f;           // a roll, 0.7 s at 3
inline constexpr float fall = 1.2f;           // into the falling pose, 0.4 s at 3 (then held)
inline constexpr float wall = 1.5f;
inline constexpr float die = 2.4f;  // knocked down in 0.8 s at 3
inline constexpr float balloonLift = 1.5f;
inline constexpr float balloonRide = 1.75f;  // a swing in 1 s at 1.75
inline constexpr float balloonLand = 1.5f;
inline constexpr float seeSide = 1.75f;  // two strides looking back, 0.58 s at 3
inline constexpr float callSkis = 1.5f;  // the hop onto the board, 0.5 s at 3
inline constexpr float idleMenu = 2.0f;  // menu clips play at speed 1
inline constexpr float actionMenu = 1.6f;
inline constexpr float ohNoMenu = 1.2f;  // the start intro lasts this long
}  // namespace clip_length

// One clip per slot, named like the slots of HeroController (the menu clips are played by name:
// "IdleMenu", "ActionMenu", "OhNoMenu").
struct HeroClipSet : HeroClipSlots {
    // The menu clips, which heroes hold by name ("IdleMenu", "ActionMenu", "OhNoMenu").
    ClipPtr aniIdleMenu, aniActionMenu, aniOhNoMenu;

    // Every clip once (lists flattened, menu clips included), for adding them to a player.
    std::vector<ClipPtr> All() const;
};

// The shared set (built on first use).
const HeroClipSet& HeroClips();

// Adds every clip of the set to the player (so the pages can play them by name).
void AddHeroClips(Animation& player, const HeroClipSet& clips);
// Fills every clip slot of a hero controller from the set; its clip player gets every clip.
void ApplyHeroClips(HeroController& hero, const HeroClipSet& clips);

}  // namespace qr::characters
