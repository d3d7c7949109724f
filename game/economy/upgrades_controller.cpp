/*
 * Shows one upgrade's next price and level bar, both computed from the profile's level on each
 * LoadDataNow.
 */
#include "game/economy/upgrades_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/modules.h"

namespace qr {

void UpgradesController::Start() {
    if (GameObject* note = textNote.Get()) note->SetActive(false);
    LoadDataNow();
}

int UpgradesController::Price() const {
    const int* level = shop::UpgradeLevel(codeItem);
    return shop::UpgradePrice(level ? *level : 0, maxCost);
}

// An unknown code leaves the labels as they are. Level 3 of 10 fills the bar to 0.3; a maximum of
// 0 shows it full instead of dividing by zero.
void UpgradesController::LoadDataNow() {
    const int* level = shop::UpgradeLevel(codeItem);
    if (!level) return;
    if (ui::Text* cost = textCost.Get()) cost->SetText(std::to_string(Price()));
    const int maxLevel = Modules::tuning.maxLevelItem;
    if (ui::Image* bar = progressBox.Get())
        bar->SetFillAmount(maxLevel > 0 ? static_cast<float>(*level) / static_cast<float>(maxLevel) : 1.0f);
}

}  // namespace qr
