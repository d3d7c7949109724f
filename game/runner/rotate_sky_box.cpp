#include "game/runner/rotate_sky_box.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/state/modules.h"

namespace qr {

void RotateSkyBox::Update() {
    if (Modules::settings.reducedEffect > 1) return;
    // Kept within one turn so the angle stays precise in long sessions.
    world().System<RenderSystem>().settings().sky.rotation =
        static_cast<float>(std::fmod(time().timeAsDouble() * speed, 360.0));
}

}  // namespace qr
