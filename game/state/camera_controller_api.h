// The follow camera and the hero's blob shadow as the main screen resets them. The camera controller and
// the shadow component derive from these.
#pragma once

#include "engine/core/component.h"

namespace qr {

class ICameraController : public Component {
  public:
    // Re-arms the camera for the menu and the next run.
    virtual void CallStart() = 0;
};

class IShadowFixed : public Component {
  public:
    // Removes the blob shadow this component placed under its object.
    virtual void RemoveShadow() = 0;
};

}  // namespace qr
