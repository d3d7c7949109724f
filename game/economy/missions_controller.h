// MissionsController: the mission box on the main screen (see DailyRecordBox): the item to collect and how
// many, the reward and how much. The mission's progress in a run is the missions service's.
#pragma once

#include "game/economy/daily_record_box.h"

namespace qr {

class MissionsController : public DailyRecordBox {
  public:
    Ref<ui::Image> iconRequire, iconResult;
    Ref<ui::Text> numRequire, numResult;

    void GetNewMissions() { GetNewRecord(); }

  protected:
    Slot RecordSlot() override;
    RecordTable Table() const override { return RecordTable::missions; }
    TextKeys Keys() const override {
        return {"menuMissions", "menuTitleMissions", "menuNoteMissions", "menuNoMissions"};
    }
    bool Valid(std::string_view record, const RecordRules& rules) const override {
        return ParseMissionRecord(record, rules).has_value();
    }
    void SetValueContent(const std::string& record) override;
    void SaveRecord() override;
    void ResetRecord() override;
};

// ChallengeController: the challenge box: the word to collect letter by letter (the reward is drawn at
// every run's start and not shown).
class ChallengeController : public DailyRecordBox {
  public:
    Ref<ui::Text> textValueText;

    void GetNewChallenge() { GetNewRecord(); }

  protected:
    Slot RecordSlot() override;
    RecordTable Table() const override { return RecordTable::challenge; }
    TextKeys Keys() const override {
        return {"menuChallenge", "menuTitleChallenge", "menuNoteChallenge", "menuNoChallenge"};
    }
    bool Valid(std::string_view record, const RecordRules& rules) const override {
        return ParseChallengeRecord(record, rules).has_value();
    }
    void SetValueContent(const std::string& record) override;
    void SaveRecord() override;
    void ResetRecord() override;
};

}  // namespace qr
