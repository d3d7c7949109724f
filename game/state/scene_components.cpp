/*
 * Hides timed popups and passes trigger names to scene objects. A fired trigger goes to the
 * animator if there is one, otherwise to the transition target; a reset reaches animators alone.
 */
#include "game/state/scene_components.h"

#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/io/log.h"

namespace qr {

void HideAfterSeconds::Update() {
    secondsLeft -= time().deltaTime();
    // The time left is not refilled here, so it must be set again before the popup is reused.
    if (secondsLeft <= 0) gameObject()->SetActive(false);
}

void FireTrigger(GameObject& object, std::string_view trigger) {
    if (auto* animator = object.GetComponent<Animator>()) {
        animator->SetTrigger(trigger);
    } else if (auto* target = object.GetComponent<ITransitionTarget>()) {
        target->SetTrigger(trigger);
    } else {
        // Kept for the whole run; insert reports true for a new pair alone.
        static std::set<std::string, std::less<>> reported;
        std::string what = object.name() + "/" + std::string(trigger);
        if (reported.insert(what).second)
            Log::Error("trigger \"", trigger, "\" on ", object.name(),
                       ": it has no animator and no transition");
    }
}

void ResetTrigger(GameObject& object, std::string_view trigger) {
    if (auto* animator = object.GetComponent<Animator>()) animator->ResetTrigger(trigger);
}

}  // namespace qr
