/*
 * Walks four bend amounts in the renderer's shared settings, one step per physics step while the
 * game is in play. Each amount has its own running flag and step: a leg keeps its drawn step until
 * the amount passes a bound and is clamped there, and the next physics step draws a new one. Awake
 * fetches the settings pointer that the other methods check before use.
 */
#include "game/runner/curved_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/state/modules.h"

namespace qr {
namespace {

// One amount's walk: draw a leg's step, or walk it until a bound ends the leg.
void Walk(float& amount, float minValue, float maxValue, Vec2 speed, bool& running, float& step,
          Random& random) {
    if (!running) {
        // The game speed is read only here, so a change takes effect with the next leg. A draw
        // that points at the bound just reached ends its leg on the following step.
        step = random.Range(speed.x, speed.y) * Modules::run.speedGame;
        running = true;
        return;
    }
    amount += step;
    if (amount > maxValue) {
        amount = maxValue;
        running = false;
    } else if (amount < minValue) {
        amount = minValue;
        running = false;
    }
}

}  // namespace

void CurvedController::Awake() {
    bend_ = &world().System<RenderSystem>().settings().bend;
    if (Modules::settings.curvedWorld == 0) {
        bend_->enabled = false;
        gameObject()->SetActive(false);
    }
}

void CurvedController::OnEnable() {
    if (bend_) bend_->enabled = true;
}

void CurvedController::OnDisable() {
    if (bend_) bend_->enabled = false;
}

void CurvedController::FixedUpdate() {
    if (!bend_ || Modules::run.statusGame != StatusGame::play) return;
    Random& r = random();
    Walk(bend_->bendX, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend, r);
    Walk(bend_->bendY, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend, r);
    Walk(bend_->biasX, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias, r);
    Walk(bend_->biasY, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias, r);
}

}  // namespace qr
