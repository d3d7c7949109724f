// MissionsService: the mission and the challenge of the day as the rest of the game reaches them (the
// "missions and challenges" service): the run's reset reads the active records into the progress
// counters, pickups refresh the in-run panels, the main screen refreshes and opens the two boxes.
//
// The in-run panels: Modules::scene.panelMissions shows the item's picture ("IconMissions") and the count
// so far ("TextMissions", e.g. 3/10); panelChallenge's "Content" shows the word, one text per letter, the
// letters already collected in yellow. The first letter is the panel's own "Text"; further letters are
// made from `letterTemplate` once and then reused, so a pickup during a run creates nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/economy/missions_controller.h"
#include "game/state/missions_service.h"

namespace qr {

class MissionsService : public Component, public IMissions {
  public:
    Ref<MissionsController> missions;
    Ref<ChallengeController> challenge;
    std::string letterTemplate;  // a letter of the challenge panel
    float letterSpacing = 36;    // canvas units between letters

    static constexpr Color kLetterCollected{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color kLetterToCollect{0, 0.15686275f, 0.27450980f, 1};

    void ResetMissions() override;
    void ResetChallenge() override;
    void UpdateValueMissions() override;
    void UpdateValueChallenge() override;
    void StartShowMissions(bool showMessage) override;
    void StartShowChallenge(bool showMessage) override;
    void UpdateLanguage() override;

    void OnDestroy() override;

  private:
    void Show(DailyRecordBox* box, bool showMessage);
};

}  // namespace qr
