/*
 * Puts the resume countdown's number on the dialog: a copy of the template gets its start value
 * and this dialog to hide, then counts by itself.
 */
#include "game/core/message_time_count.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/message_update_count_time.h"
#include "game/state/modules.h"

namespace qr {

void MessageTimeCount::StartCount() {
    if (ui::Text* text = textStartIn.Get()) {
        text->SetText(Modules::GetText("playStartIn"));
        text->fontRole = 'A';
    }
    if (effectTimeShow.empty()) return;
    GameObject* copy = world().Instantiate(effectTimeShow, transform());
    if (!copy) return;
    copy->transform()->SetLocalPositionAndRotation(pointShow, Quat::Identity());
    // These fields replace the copy's defaults, so the number must be drawn again after they are
    // set.
    if (auto* count = copy->GetComponent<UpdateCountTime>()) {
        count->parentMe = gameObject();
        count->timeBegin = numberBegin;
        count->ShowValue();
    }
}

}  // namespace qr
