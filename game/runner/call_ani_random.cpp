/*
 * Runs a self-renewing timer: a firing pulls the animator trigger if the object, its parent and
 * the main game's container are all active, then books the next firing after a fresh random delay.
 */
#include "game/runner/call_ani_random.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/state/modules.h"

namespace qr {

void CallAniRandom::Start() {
    ScheduleNext();
}

void CallAniRandom::ScheduleNext() {
    Invoke(&CallAniRandom::PlayAnimation, random().Range(timeRandom.x, timeRandom.y));
}

void CallAniRandom::PlayAnimation() {
    const Transform* parent = transform()->parent();
    const GameObject* containMainGame = Modules::scene.containMainGame.Get();
    // A missing parent or container counts as hidden: nothing to show the fidget to.
    const bool shown = gameObject()->activeInHierarchy() && parent &&
                       parent->gameObject()->activeInHierarchy() && containMainGame &&
                       containMainGame->activeInHierarchy();
    if (shown)
        if (Animator* animator = myAnimator.Get()) animator->SetTrigger(nameTrigger);
    // Booked even when nothing was shown, because only Start begins the chain and a skipped
    // booking would end it.
    ScheduleNext();
}

}  // namespace qr
