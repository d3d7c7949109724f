// The application's end as the game asks for it (the quit dialog's confirmation): the main loop of the
// window or of a headless run reads the request after each frame and stops.
#pragma once

#include "engine/core/world.h"

namespace qr {

class AppQuit : public WorldSystem {
  public:
    explicit AppQuit(World&) {}
    void Request() { requested_ = true; }
    bool requested() const { return requested_; }

  private:
    bool requested_ = false;
};

}  // namespace qr
