// RunEffectPanel: an animated panel that opens itself when it appears and removes itself once its
// effect has run (popups, flashes); CallClose lets its owner close it early.
#pragma once

#include "engine/core/component.h"

namespace qr {

class RunEffectPanel : public Component {
  public:
    bool startOpen = true;
    float timeRun = 1.1f;  // seconds from opening to removal

    void Start() override;
    void CallClose();
};

}  // namespace qr
