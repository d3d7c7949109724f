/*
 * Polls the board state to show or hide one mesh, and restarts one side's particle effect when
 * asked.
 */
#include "game/runner/skis_items.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/state/modules.h"

namespace qr {

void CheckUseSkis::FixedUpdate() {
    GameObject* mesh = meshShowSkis.Get();
    if (!mesh) return;
    const GameObject* bone = boneControllSkis.Get();
    // A missing bone counts as not riding; SetActive is then called only when the wanted state
    // differs.
    const bool riding = bone && bone->transform()->childCount() > 0;
    const bool show = !riding && Modules::profile.totalSkis > 0;
    if (mesh->activeSelf() != show) mesh->SetActive(show);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    GameObject* effect = (leftSide ? parLeft : parRight).Get();
    if (!effect) return;
    if (auto* sparks = effect->GetComponent<ParticleSystem>()) {
        sparks->Stop(true);
        sparks->Restart(true);
    }
}

}  // namespace qr
