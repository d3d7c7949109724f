/*
 * Lets the player choose a picture and a name and log in with them. A picture, whether captured
 * from the portrait studio or loaded from a file, goes through ShowPicture, which stores it in
 * picture_; saving sends that stored copy. A portrait needs frames to be drawn, so a coroutine
 * captures it, and choosing another picture stops a capture still waiting. Saving starts a
 * coroutine that polls the log-in call and writes its outcome to the status line.
 */
#include "game/core/message_profile.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/portrait_studio.h"
#include "game/services/avatar_pictures.h"
#include "game/services/profile_picture.h"
#include "game/services/social_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "game/state/social_service.h"

namespace qr {

namespace {

void Caption(const Ref<ui::Text>& text, const char* key) {
    if (ui::Text* t = text.Get()) t->SetText(Modules::GetText(key));
}

int HeroCount() {
    return static_cast<int>(Modules::scene.listHeroUse.size());
}

// The position of the hero in use among the characters (its code is its place, "001" first).
int HeroInUse() {
    // With five heroes, "003" gives 2 and "009" is clamped to 4. Text without a number makes atoi
    // return 0, so -1 is clamped to 0. The inner max keeps the upper bound from falling below the
    // lower one when the list is empty, which std::clamp does not allow.
    const int index = std::atoi(Modules::profile.codeHeroUse.c_str()) - 1;
    return std::clamp(index, 0, std::max(0, HeroCount() - 1));
}

}  // namespace

void MessageProfile::Show(const Ref<GameObject>& box) {
    GameObject* object = box.Get();
    if (!object) return;
    object->SetActive(true);
    // Filled before the opening trigger, so the captions and name are set when the animation
    // starts.
    if (auto* profile = object->GetComponent<MessageProfile>()) profile->StartShowMessage();
    FireTrigger(*object, "TriOpen");
}

void MessageProfile::StartShowMessage() {
    Caption(textTitle, "socialProfile");
    Caption(textName, "socialName");
    Caption(textPicture, "socialPicture");
    Caption(textSave, "socialSave");
    Caption(textUseFile, "socialUseFile");
    if (ui::InputField* name = inputName.Get()) {
        // The profile's name once there is one; before, the field is empty under its hint.
        const std::string& current = Modules::social.fbName;
        // "Null" and the translated no-name caption both count as having no name, so neither
        // appears in the field as if the player had typed it.
        const bool named = Modules::Service<ISocial>().IsLoggedIn() && current != "Null" &&
                           current != Modules::GetText("topNoName");
        name->SetText(named ? current : std::string());
    }
    SetStatus("");
    ShowPortrait(HeroInUse());
}

void MessageProfile::ButtonPreviousClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // Adding the count before the remainder makes the step wrap: with five heroes, 0 gives (0 + 5
    // - 1) % 5 = 4. After a file the index is -1 and counts as 0. The check on the count prevents
    // a division by zero.
    if (HeroCount() > 0) ShowPortrait((std::max(portraitIndex_, 0) + HeroCount() - 1) % HeroCount());
}

void MessageProfile::ButtonNextClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // With five heroes, 4 wraps to 0; after a file, -1 counts as 0 and the step leads to 1.
    if (HeroCount() > 0) ShowPortrait((std::max(portraitIndex_, 0) + 1) % HeroCount());
}

void MessageProfile::ShowPortrait(int index) {
    PortraitStudio* studio = portraitStudio.Get();
    if (!studio || index < 0 || index >= HeroCount()) return;
    // Set before the studio is asked, so the arrows can step past a character it cannot show; the
    // picture then stays the previous one.
    portraitIndex_ = index;
    if (!studio->Show(Modules::scene.listHeroUse[static_cast<std::size_t>(index)])) return;
    // When the player steps quickly, only the latest portrait may be captured.
    StopAllCoroutines();
    StartCoroutine(CapturePortrait());
}

Routine MessageProfile::CapturePortrait() {
    // The studio's camera draws at the end of a frame: the picture is there the frame after.
    co_await NextFrame{};
    co_await NextFrame{};
    PortraitStudio* studio = portraitStudio.Get();
    Image drawn;
    // A failed capture keeps the picture chosen before.
    if (!studio || !studio->Capture(drawn)) co_return;
    if (auto square = SquarePicture(drawn)) ShowPicture(square.Value());
}

void MessageProfile::ButtonUseFileClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    const ui::InputField* file = inputFile.Get();
    // A failed load returns before anything is changed, so the current picture and portrait index
    // stay.
    auto square = LoadPictureFile(file ? file->text() : std::string());
    if (!square) {
        SetStatus("socialNoFile");
        return;
    }
    StopAllCoroutines();  // a portrait still being drawn must not replace the file's picture
    portraitIndex_ = -1;
    ShowPicture(square.Value());
    SetStatus("");
}

void MessageProfile::ShowPicture(const Image& square) {
    picture_ = square;
    RegisterPictureSprite(world(), kPreviewSprite, picture_);
    if (ui::Image* image = imagePicture.Get()) image->sprite = kPreviewSprite;
}

void MessageProfile::ButtonSaveClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    SocialController* social = socialController.Get();
    const ui::InputField* field = inputName.Get();
    // Cleaned before the empty check, so a name that cleaning reduces to nothing is turned down as
    // well.
    const std::string name = CleanProfileName(field ? field->text() : std::string());
    if (!social) return;
    if (name.empty()) {
        SetStatus("socialNameNeeded");
        return;
    }
    auto bytes = ProfilePictureBytes(picture_);
    // Without usable picture bytes no log-in is started.
    if (!bytes) {
        SetStatus("socialNoFile");
        return;
    }
    SetStatus("socialSaving");
    StartCoroutine(AwaitSave(social->FBlogin({name, std::move(bytes.Value())}, picture_)));
}

Routine MessageProfile::AwaitSave(SocialCallPtr call) {
    while (!call->IsDone())
        co_await NextFrame{};
    if (call->Succeeded()) {
        // Shows the name the call returned, which may differ from the one typed.
        if (ui::InputField* name = inputName.Get()) name->SetText(call->identity.name);
        SetStatus("socialSaved");
    } else {
        SetStatus(call->outcome == SocialOutcome::refused ? "socialRefused" : "socialFailed");
    }
}

void MessageProfile::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    FireTrigger(*gameObject(), "TriClose");
}

void MessageProfile::OnDisable() {
    if (PortraitStudio* studio = portraitStudio.Get()) studio->Hide();
}

// With an empty key only the extra text is shown, so SetStatus("") clears the line.
void MessageProfile::SetStatus(const std::string& key, const std::string& more) {
    if (ui::Text* status = textStatus.Get())
        status->SetText(key.empty() ? more : Modules::GetText(key) + more);
}

}  // namespace qr
