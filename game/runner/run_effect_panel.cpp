/*
 * Opening at the start also schedules the object's removal; with startOpen false neither happens,
 * and CallClose only fires its trigger.
 */
#include "game/runner/run_effect_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/scene_components.h"

namespace qr {

void RunEffectPanel::Start() {
    if (!startOpen) return;
    FireTrigger(*gameObject(), "TriOpen");
    world().Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
    FireTrigger(*gameObject(), "TriClose");
}

}  // namespace qr
