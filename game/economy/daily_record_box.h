// DailyRecordBox: what the mission box and the challenge box share (MissionsController,
// ChallengeController). A box shows the slot's record: the active one with a Cancel button, or the one
// the score server offers today with an Apply button, or "No missions" / "No challenge". The slot moves
// through none -> offered -> active -> completed (Part of the shared record: the records in
// Modules::profile, the offer and the auto-take flag in Modules::missions, the new-day flag in
// Modules::run).
//
// A reply is taken only when it is a valid record (mission_records.h, against the scene's lists) and is
// not the last completed record on a day with no new record pending. One fetch runs at a time per box; a
// fetch ends with the web client's time limit at the latest. The fetch runs on the box's controller (on
// the main screen object), so closing the box does not drop a reply on its way.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/score_client.h"
#include "game/state/mission_records.h"

namespace qr {

class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

// The scene's lists as the rules records are checked against (item kinds and the letters with tokens).
class SceneRecordRules {
  public:
    SceneRecordRules();
    const RecordRules& rules() const { return rules_; }

  private:
    std::string letters_;
    RecordRules rules_;
};

class DailyRecordBox : public Component {
  public:
    Ref<GameObject> messageBox;     // the dialog (opened and closed by its "TriOpen"/"TriClose")
    Ref<GameObject> parentContent;  // the group that shows a record
    Ref<ui::Image> imageButApplyCancel;
    Color colorApply = Color::Hex(0x33C05A);
    Color colorCancel = Color::Hex(0xE5484D);
    float requestTime = 0.1f;  // the fetch's poll step and limit (the request wait)
    float maxTime = 10;
    Ref<ui::Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

    enum class ButtonLabel { apply, cancel };

    // Refreshes the box: the active record, or a fetch for today's. Called when the main screen resets and
    // when the box opens.
    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void ButtonCloseClick();
    void ButtonApplyCancelClick();

    bool fetching() const { return fetching_; }
    ButtonLabel buttonLabel() const { return label_; }

    void OnDisable() override { fetching_ = false; }  // its fetch ended with it
    // The device's back key closes the box while it is open (as its close button does).
    void Update() override;

  protected:
    // The slot a box works on.
    struct Slot {
        std::string& use;  // the active record, saved ("" = none)
        std::string& offer;
        std::string& old;  // the last completed record, saved
        bool& autoGet;     // take the next accepted record without Apply
        bool newDay;       // a new day began at this launch and nothing was completed since
    };
    struct TextKeys {
        const char *title, *info, *note, *noContent;
    };
    virtual Slot RecordSlot() = 0;
    virtual RecordTable Table() const = 0;
    virtual TextKeys Keys() const = 0;
    virtual bool Valid(std::string_view record, const RecordRules& rules) const = 0;
    // Shows `record` (valid) in the box.
    virtual void SetValueContent(const std::string& record) = 0;
    // Saves the active record; clears the run's progress for it.
    virtual void SaveRecord() = 0;
    virtual void ResetRecord() = 0;

    void HandleFailLoad();
    // Takes the offered record.
    void GetNewRecord();
    // Starts the fetch unless one is running.
    void StartFetch();

  private:
    Routine GetValueRecord();
    void SetLabel(ButtonLabel label);
    void ShowContent(const std::string& record);

    ButtonLabel label_ = ButtonLabel::apply;
    bool fetching_ = false;
    std::string reply_;
};

}  // namespace qr
