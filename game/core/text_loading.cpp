/*
 * Animates a waiting caption with a step that re-arms itself every second.
 */
#include "game/core/text_loading.h"

#include "game/state/modules.h"

namespace qr {

void TextLoading::CallStart() {
    originText = Modules::GetText("topLoading");
    // Without this, a second start would leave two chains running and the dots would advance twice
    // as fast.
    CancelInvoke(&TextLoading::StepDots);
    numDots = 0;
    Invoke(&TextLoading::StepDots, 0.25f);
}

void TextLoading::StepDots() {
    numDots = numDots + 1 > 3 ? 0 : numDots + 1;
    if (ui::Text* text = textLoading.Get())
        text->SetText(originText + std::string(static_cast<std::size_t>(numDots), '.'));
    Invoke(&TextLoading::StepDots, 1.0f);
}

}  // namespace qr
