// Where the track's objects get their looks. Meshes and materials come with the renderer; until the
// track's looks are authored this does nothing, and every object is still complete for play and tests.
#pragma once

namespace qr {

class GameObject;

enum class TrackVisualKind {
    ground,
    wall,
    roof,
    light,
    barrierJump,
    barrierRoll,
    barrierBlock,
    barrierSlow,
    train,
    ramp,
    platform,
    coin,
    pickup
};

void AttachTrackVisuals(GameObject& object, TrackVisualKind kind);

}  // namespace qr
