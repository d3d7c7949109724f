// What the track asks of the runner of the current run. The hero controller installs the functions when
// it becomes the runner; until then the answers are safe defaults.
#pragma once

namespace qr {

class GameObject;

struct HeroApi {
    // Height of the ground under the middle lane (HeroController::GetGroundNear). Default: 0.
    static inline float (*getGroundNear)() = nullptr;

    // Whether a coin row is being pulled by a coin magnet (it carries the runner's magnet-follow
    // component). Default: never.
    static inline bool (*isPulledByMagnet)(const GameObject& row) = nullptr;

    static float GetGroundNear() { return getGroundNear ? getGroundNear() : 0.0f; }
    static bool IsPulledByMagnet(const GameObject& row) { return isPulledByMagnet && isPulledByMagnet(row); }
};

}  // namespace qr
