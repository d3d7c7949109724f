// The police officer who chases the runner (its look and clips on the shared rig) and the police car
// parked at the start. The chaser's clips are named as its controller plays them: "IdleStart", "Run",
// "Jump", "Fall", "Stan" (stumble) and "Attack" (the catch).
#pragma once

#include "engine/anim/animation_clip.h"
#include "scenes/characters/character_looks.h"

namespace qr {
class Animation;
class GameObject;
}  // namespace qr

namespace qr::characters {

// Lengths in clip seconds; the chaser plays its clips at 0.75 in a run and at 1 on the menu.
namespace police_clip_length {
inline constexpr float run = 0.6f;  // a stride pair in 0.8 s at 0.75
inline constexpr float jump = 1.2f;
inline constexpr float fall = 1.0f;
inline constexpr float stan = 1.5f;
inline constexpr float attack = 1.2f;
inline constexpr float idleStart = 2.0f;
}  // namespace police_clip_length

struct PoliceClipSet {
    ClipPtr aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
};

const CharacterLook& PoliceLook();
const PoliceClipSet& PoliceClips();
// Builds the officer's Model under `root` with every clip added to its clip player; returns the Model.
GameObject* BuildPoliceModel(GameObject& root);
// Builds the police car's "Model" under `root` (front toward +z); returns it.
GameObject* BuildPoliceCarModel(GameObject& root);

}  // namespace qr::characters
