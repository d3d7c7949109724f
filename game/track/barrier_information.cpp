#include "game/track/barrier_information.h"

#include "engine/core/game_object.h"

namespace qr {

// Set as early as the part exists (templates are built active, then pooled hidden), and again on Start as
// the contract says, so a part configured later still falls back to itself.
void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = gameObject();
}

void BarrierInformation::Start() {
    if (!parentBarrier) parentBarrier = gameObject();
}

}  // namespace qr
