// NeverFallLift: a "never fall" obstacle part (a ramp, a train's roof) that the hero runs onto rather than
// into. The hero's body cannot be pushed along the run axis, so a part coming at it from the front could
// never lift it; this part does: while the hero's feet are over the part's lane, within its length and at
// most a step below its surface there, they are put on the surface. A ramp's surface rises along its
// length from its bottom to its top; any other part's surface is its top.
#pragma once

#include "engine/core/component.h"

namespace qr {

class NeverFallLift : public Component {
  public:
    bool slope = false;    // a ramp: the surface climbs from the near end to the far end
    float maxStep = 1.5f;  // feet lower than this under the surface meet the part's side instead

    // The surface height under a body whose front is at world z `frontZ` (the far end's height beyond it).
    float SurfaceAt(float frontZ) const;

    void FixedUpdate() override;
};

}  // namespace qr
