/*
 * Moves the mission and challenge records forward by one token per call. Progress lives in
 * Modules::missions and the records in Modules::profile. An unfinished record refreshes its panel;
 * a finished one is archived, cleared, saved and rewarded through IRunEnd.
 */
#include "game/runner/pickup_progress.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/state/missions_service.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"

namespace qr {
namespace {

void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* object = panel.Get()) object->SetActive(shown);
}

}  // namespace

void AdvanceMissions() {
    Modules::missions.runItemMissions += 1;
    // With a total of 3, tokens 1 and 2 refresh the panel and token 3 pays out; a fourth makes 4,
    // which no longer matches, so the reward is not repeated.
    if (Modules::missions.runItemMissions == Modules::missions.totalItemMissions) {
        Modules::run.newMissions = false;
        // Copied before the clear below, or the archived record would be saved empty.
        Modules::profile.dataMissionsOld = Modules::profile.dataMissionsUse;
        Modules::Save(Modules::profile.dataMissionsOld);
        Modules::profile.dataMissionsUse.clear();
        Modules::Save(Modules::profile.dataMissionsUse);
        SetShown(Modules::scene.panelMissions, false);
        Modules::Service<IRunEnd>().BonusMissionsChallenge(
            Modules::missions.indexBonusMissions, "", Modules::missions.totalBonusMissions, Vec3::Zero());
        return;
    }
    if (Modules::profile.dataMissionsUse.empty()) return;
    Modules::Service<IMissions>().UpdateValueMissions();
    SetShown(Modules::scene.panelMissions, true);
}

bool AdvanceChallenge(std::string_view letter, int indexLetter) {
    // A token set up before another letter was taken no longer fits the word.
    if (indexLetter != static_cast<int>(Modules::missions.listTextColect.size())) return false;
    Modules::missions.listTextColect.emplace_back(letter);
    if (Modules::missions.listTextColect.size() == Modules::missions.listTextRequire.size()) {
        Modules::run.newChallenge = false;
        Modules::profile.dataChallengeOld = Modules::profile.dataChallengeUse;
        Modules::Save(Modules::profile.dataChallengeOld);
        Modules::profile.dataChallengeUse.clear();
        Modules::Save(Modules::profile.dataChallengeUse);
        SetShown(Modules::scene.panelChallenge, false);
        Modules::Service<IRunEnd>().BonusMissionsChallenge(
            Modules::missions.indexBonusChallenge, "", Modules::missions.totalBonusChallenge, Vec3::Zero());
        // The panel is already hidden here, so the caller has no delayed hide to schedule.
        return false;
    }
    if (Modules::profile.dataChallengeUse.empty()) return false;
    Modules::Service<IMissions>().UpdateValueChallenge();
    SetShown(Modules::scene.panelChallenge, true);
    return true;
}

void HideChallengePanel() {
    SetShown(Modules::scene.panelChallenge, false);
}

}  // namespace qr
