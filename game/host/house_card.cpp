/*
 * Shows a timed card and closes it once, by its button or by its countdown. ShowCard places the
 * card, sets its texts and restarts the countdown; Update runs that down and ends in the same
 * ButtonCloseClick as a tap. closing_ separates a card on its way out from one on show.
 */
#include "game/host/house_card.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/host/host_settings.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

void HouseCard::ShowCard(bool low) {
    if (!HostSettings::Current().houseCards) return;
    if (auto* rect = GetComponent<ui::RectTransform>()) {
        const Vec2 anchor = low ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 1};
        rect->anchorMin = rect->anchorMax = anchor;
        rect->pivot = {0.5f, 0.5f};
        // The place is an offset from the anchor, so both are switched together: lowPlace counts
        // from the middle, highPlace from the top.
        rect->SetAnchoredPosition(low ? lowPlace : highPlace);
    }
    UpdateLanguages();
    remaining_ = secondsShown;
    closing_ = false;
    gameObject()->SetActive(true);
    // A close trigger left from an earlier showing would otherwise shut the card just opened.
    ResetTrigger(*gameObject(), "TriClose");
    FireTrigger(*gameObject(), "TriOpen");
}

void HouseCard::UpdateLanguages() {
    if (ui::Text* title = textTitle.Get()) {
        title->fontRole = 'A';
        title->SetText(Modules::GetText("houseCardTitle"));
    }
    if (ui::Text* note = textNote.Get()) {
        note->fontRole = 'B';
        note->SetText(Modules::GetText("houseCardText"));
    }
}

bool HouseCard::shown() const {
    return gameObject()->activeSelf() && !closing_;
}

void HouseCard::ButtonCloseClick() {
    // A tap and the end of the countdown can both arrive; only the first fires the trigger.
    if (closing_ || !gameObject()->activeSelf()) return;
    closing_ = true;
    ResetTrigger(*gameObject(), "TriOpen");
    FireTrigger(*gameObject(), "TriClose");
}

void HouseCard::Update() {
    if (closing_) return;
    remaining_ -= time().unscaledDeltaTime();
    if (remaining_ <= 0) ButtonCloseClick();
}

}  // namespace qr
