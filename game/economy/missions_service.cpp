/*
 * Turns the active record strings into run counters, draws the counters in the in-run panels, and
 * opens or refreshes the two boxes. The resets parse a record from the profile into
 * Modules::missions, and the panel updates read that state, so a reset has to come first for a
 * panel to show the current record. Both boxes go through Show, which opens the dialog if asked
 * and then lets the box refresh itself.
 */
#include "game/economy/missions_service.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/mission_records.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_components.h"
#include "game/state/services.h"

namespace qr {

namespace {

GameObject* ChildNamed(GameObject* parent, std::string_view name) {
    // Null passes through, so lookups can be chained and checked once at the end.
    if (!parent) return nullptr;
    Transform* child = parent->transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

// A record the scene's lists cannot serve (fewer items or letters than the catalogue) is dropped, so no
// run uses it as an index.
void Drop(std::string& record, const char* what) {
    Log::Warning(what, " \"", record, "\" does not fit this game's items; dropped");
    // Cleared after the log line has used the text. The reference is to the profile's own field,
    // so the save below stores the empty record.
    record.clear();
    Modules::Save(record);
}

}  // namespace

void MissionsService::ResetMissions() {
    std::string& record = Modules::profile.dataMissionsUse;
    // With no active record the counters keep their last values.
    if (record.empty()) return;
    const std::optional<MissionRecord> mission = ParseMissionRecord(record, SceneRecordRules().rules());
    if (!mission) return Drop(record, "mission");
    MissionProgress& m = Modules::missions;
    m.indexItemMissions = mission->itemIndex;
    m.totalItemMissions = mission->count;
    m.indexBonusMissions = mission->rewardKind;
    m.totalBonusMissions = mission->amount;
    m.runItemMissions = 0;
}

void MissionsService::ResetChallenge() {
    std::string& record = Modules::profile.dataChallengeUse;
    if (record.empty()) return;
    const std::optional<ChallengeRecord> word = ParseChallengeRecord(record, SceneRecordRules().rules());
    if (!word) return Drop(record, "challenge");
    MissionProgress& m = Modules::missions;
    // Both lists restart together: UpdateValueChallenge colours letters by the size of the
    // collected list, so leftovers would light up letters of the new word.
    m.listTextRequire.clear();
    m.listTextColect.clear();
    // One entry per position: "ABA" gives "A", "B", "A", so a repeated letter keeps its own place.
    for (char letter : word->word)
        m.listTextRequire.emplace_back(1, letter);
    m.indexBonusChallenge = word->rewardKind;
    // Drawn again at every run: each run has its own reward (the upper end is never drawn).
    m.totalBonusChallenge = word->minAmount < word->maxAmount && Modules::world
                                ? Modules::world->random().Range(word->minAmount, word->maxAmount)
                                : word->minAmount;
}

void MissionsService::UpdateValueMissions() {
    GameObject* panel = Modules::scene.panelMissions.Get();
    if (!panel) return;
    const MissionProgress& m = Modules::missions;
    const auto& items = Modules::scene.listMissions;
    if (GameObject* icon = ChildNamed(panel, "IconMissions"))
        if (auto* image = icon->GetComponent<ui::Image>())
            if (m.indexItemMissions >= 0 && m.indexItemMissions < static_cast<int>(items.size()))
                image->sprite = items[static_cast<std::size_t>(m.indexItemMissions)].icon;
    GameObject* holder = ChildNamed(panel, "TextMissions");
    GameObject* inner = ChildNamed(holder, "TextMissions");
    // The count may sit in a text nested under a holder of the same name; without the inner object
    // the holder itself is used, and with neither the label is null and no text is set.
    GameObject* label = inner ? inner : holder;
    if (auto* text = label ? label->GetComponent<ui::Text>() : nullptr)
        text->SetText(std::to_string(m.runItemMissions) + "/" + std::to_string(m.totalItemMissions));
}

void MissionsService::UpdateValueChallenge() {
    GameObject* content = ChildNamed(Modules::scene.panelChallenge.Get(), "Content");
    GameObject* first = ChildNamed(content, "Text");
    if (!first) return;
    const MissionProgress& m = Modules::missions;
    // The letters: the panel's own "Text", then the further letters made before (or now, the first time).
    std::vector<GameObject*> letters{first};
    // Found again by the name given to the copies below; a copy under another name would be missed
    // here and made anew at each call.
    for (Transform* child : content->transform()->children())
        if (child->gameObject()->name() == "Letter") letters.push_back(child->gameObject());
    // A word of 5 letters with 1 at hand makes 4 copies. A shorter word later makes none, and the
    // loop below hides the spare ones. If a copy cannot be made, the letters at hand are still
    // laid out.
    while (letters.size() < m.listTextRequire.size() && !letterTemplate.empty()) {
        GameObject* copy = world().Instantiate(letterTemplate, content->transform());
        if (!copy) break;
        copy->SetName("Letter");
        letters.push_back(copy);
    }
    // The middle position, which centres the row on x = 0: 4 letters give 1.5, and a spacing of 36
    // puts them at -54, -18, 18 and 54. The empty test keeps the unsigned size from wrapping below
    // zero.
    const float middle =
        0.5f * static_cast<float>(m.listTextRequire.size() - (m.listTextRequire.empty() ? 0 : 1));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        GameObject* letter = letters[i];
        const bool used = i < m.listTextRequire.size();
        letter->SetActive(used);
        if (!used) continue;
        if (auto* text = letter->GetComponent<ui::Text>()) {
            text->SetText(m.listTextRequire[i]);
            // Coloured by count, not by matching letters: two collected letters light the first
            // two positions, so this relies on collecting in word order.
            text->color = i < m.listTextColect.size() ? kLetterCollected : kLetterToCollect;
        }
        const float x = (static_cast<float>(i) - middle) * letterSpacing;
        // Just x is replaced; the letter keeps the height it already has.
        if (auto* rect = letter->GetComponent<ui::RectTransform>())
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

void MissionsService::StartShowMissions(bool showMessage) {
    Show(missions.Get(), showMessage);
}

void MissionsService::StartShowChallenge(bool showMessage) {
    Show(challenge.Get(), showMessage);
}

void MissionsService::Show(DailyRecordBox* box, bool showMessage) {
    if (!box) return;
    if (showMessage) {
        Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
        box->UpdateLanguage();
        if (GameObject* dialog = box->messageBox.Get()) {
            dialog->SetActive(true);
            FireTrigger(*dialog, "TriOpen");
        }
    }
    // Runs whether or not the dialog was opened. The box's flag means "refresh the captions", not
    // "open": on opening they were refreshed above, and a plain refresh leaves them as they are.
    box->StartShowMessage(false);
}

void MissionsService::UpdateLanguage() {
    if (MissionsController* m = missions.Get()) m->UpdateLanguage();
    if (ChallengeController* c = challenge.Get()) c->UpdateLanguage();
}

void MissionsService::OnDestroy() {
    // Takes the service out of the registry as it goes, so the registry is not left with a
    // destroyed component.
    GameServices::Of(world()).Withdraw<IMissions>(*this);
}

}  // namespace qr
