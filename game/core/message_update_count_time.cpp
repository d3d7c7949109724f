/*
 * Counts the resume number down by one per UpdateValueCount call; from 3, the third call shows 0,
 * sets the time scale to 1, hides the dialog and destroys the copy.
 */
#include "game/core/message_update_count_time.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace qr {

void UpdateCountTime::Awake() {
    myText = GetComponent<ui::Text>();
    ShowValue();
}

void UpdateCountTime::ShowValue() {
    if (ui::Text* text = myText.Get()) text->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::UpdateValueCount() {
    // Once finished, a further animation step must not count below 0.
    if (done_) return;
    --timeBegin;
    ShowValue();
    if (timeBegin >= 1) return;
    done_ = true;
    world().time().SetTimeScale(1);
    if (GameObject* parent = parentMe.Get()) parent->SetActive(false);
    world().Destroy(gameObject());
}

}  // namespace qr
