/*
 * Binds the two daily boxes to their data. RecordSlot hands out references to the global profile
 * and mission state, so what the base class assigns through a slot lands there directly, and
 * SaveRecord then saves that same profile field. SetValueContent writes the parts of a
 * ";"-separated record into the box, with numbers copied as written.
 */
#include "game/economy/missions_controller.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/modules.h"

namespace qr {

namespace {

// The n-th ";"-separated field of a record, as written.
std::string_view Field(std::string_view record, int n) {
    // For "a;b;c" and n = 1 the loop leaves "b;c" and the result is "b". Too few separators give
    // an empty view; in the last field find returns npos and substr takes the rest. The result
    // points into the record's text, so callers copy it.
    for (int i = 0; i < n; ++i) {
        const std::size_t end = record.find(';');
        if (end == std::string_view::npos) return {};
        record.remove_prefix(end + 1);
    }
    return record.substr(0, record.find(';'));
}

// An index outside the list gives an empty string instead of a read past the end.
template <class List>
std::string At(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? std::string(list[static_cast<std::size_t>(index)])
               : std::string();
}

}  // namespace

DailyRecordBox::Slot MissionsController::RecordSlot() {
    return {Modules::profile.dataMissionsUse, Modules::missions.dataMissionsNew,
            Modules::profile.dataMissionsOld, Modules::missions.autoGetMissions, Modules::run.newMissions};
}

void MissionsController::SetValueContent(const std::string& record) {
    const std::optional<MissionRecord> mission = ParseMissionRecord(record, SceneRecordRules().rules());
    if (!mission) return;
    // Indexed below without a check: this relies on the parse refusing an item index beyond
    // missionItemKinds, which SceneRecordRules sets to this list's size. Those rules carry no size
    // for listIconBonus, hence At for the reward.
    const auto& items = Modules::scene.listMissions;
    if (ui::Image* icon = iconRequire.Get())
        icon->sprite = items[static_cast<std::size_t>(mission->itemIndex)].icon;
    if (ui::Text* text = numRequire.Get()) text->SetText("x" + std::string(Field(record, 3)));
    if (ui::Image* icon = iconResult.Get())
        icon->sprite = At(Modules::scene.listIconBonus, mission->rewardKind);
    if (ui::Text* text = numResult.Get()) text->SetText("x" + std::string(Field(record, 5)));
}

void MissionsController::SaveRecord() {
    Modules::Save(Modules::profile.dataMissionsUse);
}

void MissionsController::ResetRecord() {
    Modules::ResetMissions();
}

DailyRecordBox::Slot ChallengeController::RecordSlot() {
    return {Modules::profile.dataChallengeUse, Modules::missions.dataChallengeNew,
            Modules::profile.dataChallengeOld, Modules::missions.autoGetChallenge, Modules::run.newChallenge};
}

void ChallengeController::SetValueContent(const std::string& record) {
    if (ui::Text* text = textValueText.Get()) text->SetText(std::string(Field(record, 0)));
}

void ChallengeController::SaveRecord() {
    Modules::Save(Modules::profile.dataChallengeUse);
}

void ChallengeController::ResetRecord() {
    Modules::ResetChallenge();
}

}  // namespace qr
