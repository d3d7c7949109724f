/*
 * Runs one obstacle from its reset until it hides. CallStart puts it through the start gate and
 * arms it with startNow; FixedUpdate then moves it, hides it or gives its one warning, and does
 * nothing unless the run is in play.
 */
#include "game/track/barrier_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/state/modules.h"
#include "game/track/start_gate.h"

namespace qr {

void BarrierController::CallStart() {
    StartGateInput gate;
    gate.self = gameObject();
    gate.isItem = false;
    // The position is the barrier's centre, so half the length comes off to reach the near end.
    gate.checkZ = transform()->position().z - 0.5f * lengthBarrier;
    gate.lengthBarrier = lengthBarrier;
    gate.percentShow = percentShow;
    gate.objectOther = objectOther.Get();
    if (RunStartGate(gate, random()) != StartGateResult::shown) return;
    if (GameObject* lights = listLights.Get()) lights->SetActive(false);
    statusPlay = false;
    startNow = true;
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::run.statusGame != StatusGame::play) return;
    Transform* self = transform();
    Vec3 position = self->position();
    const float nearEnd = position.z - 0.5f * lengthBarrier;
    if (nearEnd <= Modules::tuning.rangeRunObj && speedMove != 0) {
        position.z += speedMove * Modules::run.speedGame;
        self->SetPosition(position);
    }
    if (nearEnd <= -lengthBarrier - Modules::tuning.rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (statusPlay || position.z > distancePlay) return;
    // Set before the checks below, so a hero too far aside or a failed roll uses up the chance
    // until CallStart shows the barrier again.
    statusPlay = true;
    const Vec3 hero =
        Modules::scene.mainCharacter ? Modules::scene.mainCharacter->transform()->position() : Vec3{};
    if (std::fabs(hero.y - position.y) >= 7 || std::fabs(hero.x - position.x) >= 5) return;
    // A roll below percentPlay passes: at 30, a 29 warns and a 30 stays silent.
    if (random().Range(0, 100) >= percentPlay) return;
    if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
    if (GameObject* lights = listLights.Get()) lights->SetActive(true);
}

}  // namespace qr
