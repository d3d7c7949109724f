// The fog controller of the track as the main screen resets it; the runner's fog component derives from it.
#pragma once

#include "engine/core/component.h"

namespace qr {

class IFogController : public Component {
  public:
    // Back to the menu's fog and sky values.
    virtual void ResetValue() = 0;
};

}  // namespace qr
