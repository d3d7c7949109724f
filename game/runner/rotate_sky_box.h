// RotateSkyBox: turns the sky dome slowly with game time, unless effects are at their lowest level.
#pragma once

#include "engine/core/component.h"

namespace qr {

class RotateSkyBox : public Component {
  public:
    float speed = 1;  // degrees per second of game time

    void Update() override;
};

}  // namespace qr
