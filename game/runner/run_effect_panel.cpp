#include "game/runner/run_effect_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/seams.h"

namespace qr {

void RunEffectPanel::Start() {
    if (!startOpen) return;
    if (gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*gameObject(), "TriOpen");
    world().Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
    if (gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*gameObject(), "TriClose");
}

}  // namespace qr
