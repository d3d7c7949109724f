// BarrierInformation: collision data on each collider part of an obstacle. The hero's collision code
// reads it to decide between a landing, a stumble and a crash; a revival uses parentBarrier to clear it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/type_falling.h"
#include "game/track/type_barrier.h"

namespace qr {

class BarrierInformation : public Component {
  public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;
    // The obstacle a revival hides; the part's own object when not configured.
    Ref<GameObject> parentBarrier;

    void Awake() override;
    void Start() override;
};

}  // namespace qr
