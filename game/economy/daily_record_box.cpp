/*
 * Runs the dialog of one daily record: show the active one or fetch an offer, then take it, drop
 * it or close the box. The subclass supplies the slot, the captions, the validity check and the
 * saving, while this class moves the strings between the slot's references. StartShowMessage
 * either shows slot.use or starts GetValueRecord, whose reply becomes the offer that GetNewRecord
 * copies into slot.use. label_ decides what the shared button does, so SetLabel changes it
 * together with the button's look.
 */
#include "game/economy/daily_record_box.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/back_key.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetShown(const Ref<ui::Text>& text, bool shown) {
    if (ui::Text* t = text.Get()) t->gameObject()->SetActive(shown);
}

void Caption(const Ref<ui::Text>& text, std::string_view key, char fontRole) {
    if (ui::Text* t = text.Get()) {
        t->fontRole = fontRole;
        t->SetText(Modules::GetText(key));
    }
}

void PlayButtonSound() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

}  // namespace

SceneRecordRules::SceneRecordRules() {
    // Values longer than one character are not letters and stay out of the rules.
    for (const ListChallengeClass& entry : Modules::scene.listChallenge)
        if (entry.value.size() == 1) letters_ += entry.value;
    rules_.missionItemKinds = static_cast<int>(Modules::scene.listMissions.size());
    rules_.letters = letters_;
}

void DailyRecordBox::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // The empty look comes first, so the box already reads correctly while a fetch runs or if it
    // brings nothing; ShowContent reverses it for an active record.
    HandleFailLoad();
    Slot slot = RecordSlot();
    if (slot.use.empty()) {
        StartFetch();
        return;
    }
    slot.autoGet = false;
    ShowContent(slot.use);
    SetLabel(ButtonLabel::cancel);
    ResetRecord();
}

void DailyRecordBox::UpdateLanguage() {
    const TextKeys keys = Keys();
    Caption(textTitle, keys.title, 'A');
    Caption(textInfo, keys.info, 'B');
    Caption(textNote, keys.note, 'B');
    Caption(textNoContent, keys.noContent, 'A');
    SetLabel(label_);
}

void DailyRecordBox::Update() {
    // The box closes on the back key when it is the topmost dialog (TakeBackKeyFor checks it is shown).
    if (GameObject* box = messageBox.Get(); box && TakeBackKeyFor(*box)) ButtonCloseClick();
}

void DailyRecordBox::ButtonCloseClick() {
    SaveRecord();
    PlayButtonSound();
    if (GameObject* box = messageBox.Get()) FireTrigger(*box, "TriClose");
}

void DailyRecordBox::ButtonApplyCancelClick() {
    PlayButtonSound();
    Slot slot = RecordSlot();
    if (label_ == ButtonLabel::cancel) {
        // The player drops the active record; the old content stays until the new reply arrives.
        SetLabel(ButtonLabel::apply);
        slot.use.clear();
        // Saved before the fetch, so the drop holds even if no reply comes.
        SaveRecord();
        StartFetch();
        return;
    }
    // With the "no content" text showing there is nothing to take, so the button closes the box
    // instead.
    const ui::Text* noContent = textNoContent.Get();
    if (noContent && noContent->gameObject()->activeSelf()) {
        SaveRecord();
        PlayButtonSound();
        if (GameObject* box = messageBox.Get()) FireTrigger(*box, "TriClose");
        return;
    }
    GetNewRecord();
}

void DailyRecordBox::HandleFailLoad() {
    SetLabel(ButtonLabel::apply);
    SetShown(textNoContent, true);
    // "No missions" alone: a record shown before (an offer, a dropped record) is not today's any more.
    SetShown(parentContent, false);
}

void DailyRecordBox::GetNewRecord() {
    Slot slot = RecordSlot();
    // Only a record this launch accepted can be taken (the offer is checked when it arrives).
    if (slot.offer.empty()) return;
    SetLabel(ButtonLabel::cancel);
    // Must come before the two calls below: SaveRecord saves this field, and the progress reset
    // reads the record from it.
    slot.use = slot.offer;
    SaveRecord();
    ResetRecord();
    slot.autoGet = false;
}

void DailyRecordBox::StartFetch() {
    if (fetching_ || !isActiveAndEnabled()) return;
    // Set before the start, so that a routine that ends inside StartCoroutine can still clear it;
    // set afterwards, the flag would stay true and block later fetches.
    fetching_ = true;
    if (StartCoroutine(GetValueRecord()).IsNull()) fetching_ = false;
}

Routine DailyRecordBox::GetValueRecord() {
    reply_.clear();
    co_await ScoreClient::LoadRecord(world(), Table(), requestTime, maxTime, reply_);
    fetching_ = false;
    // Fetched after the wait, because newDay is a copy and may have changed in the meantime.
    Slot slot = RecordSlot();
    const bool valid = Valid(reply_, SceneRecordRules().rules());
    const bool repeat = !slot.newDay && reply_ == slot.old;
    if (!valid || repeat) {
        // An earlier offer stays in the slot, but with textNoContent shown the button closes the
        // box rather than taking it.
        HandleFailLoad();
        co_return;
    }
    slot.offer = reply_;
    ShowContent(reply_);
    SetLabel(ButtonLabel::apply);
    // Must follow the label change above: taking the record sets the label to cancel, which the
    // apply label would otherwise overwrite.
    if (slot.autoGet) GetNewRecord();
}

void DailyRecordBox::SetLabel(ButtonLabel label) {
    label_ = label;
    const bool cancel = label == ButtonLabel::cancel;
    if (ui::Text* text = textApplyCancel.Get()) {
        text->fontRole = 'A';
        text->SetText(Modules::GetText(cancel ? "menuCancel" : "menuApply"));
    }
    if (ui::Image* image = imageButApplyCancel.Get()) image->color = cancel ? colorCancel : colorApply;
}

void DailyRecordBox::ShowContent(const std::string& record) {
    SetShown(textNoContent, false);
    SetShown(parentContent, true);
    SetValueContent(record);
}

}  // namespace qr
