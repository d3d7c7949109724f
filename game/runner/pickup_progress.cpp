#include "game/runner/pickup_progress.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/modules.h"
#include "game/economy/missions_api.h"

namespace qr {
namespace {

void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* object = panel.Get()) object->SetActive(shown);
}

}  // namespace

void AdvanceMissions() {
    Modules::runItemMissions += 1;
    if (Modules::runItemMissions == Modules::totalItemMissions) {
        Modules::newMissions = false;
        Modules::dataMissionsOld = Modules::dataMissionsUse;
        Modules::SaveDataMissionsOld();
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        SetShown(Modules::panelMissions, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions,
                                        Vec3::Zero());
        return;
    }
    if (Modules::dataMissionsUse.empty()) return;
    MissionsApi::UpdateValueMissions();
    SetShown(Modules::panelMissions, true);
}

bool AdvanceChallenge(std::string_view letter, int indexLetter) {
    // A token set up before another letter was taken no longer fits the word.
    if (indexLetter != static_cast<int>(Modules::listTextColect.size())) return false;
    Modules::listTextColect.emplace_back(letter);
    if (Modules::listTextColect.size() == Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        SetShown(Modules::panelChallenge, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge,
                                        Vec3::Zero());
        return false;
    }
    if (Modules::dataChallengeUse.empty()) return false;
    MissionsApi::UpdateValueChallenge();
    SetShown(Modules::panelChallenge, true);
    return true;
}

void HideChallengePanel() {
    SetShown(Modules::panelChallenge, false);
}

}  // namespace qr
