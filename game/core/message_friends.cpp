/*
 * Runs the friends box: opening it sets the captions, fetches the player's data and starts the
 * friends list. The invite and accept buttons each get a call object back, which a coroutine polls
 * once a frame until it is done and then turns into text in the box. The log-in state is compared
 * every frame, so the invitation parts follow it while the box stays open. Widgets are looked up
 * when needed and skipped when absent.
 */
#include "game/core/message_friends.h"

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/message_profile.h"
#include "game/services/friends_list.h"
#include "game/services/social_controller.h"
#include "game/state/modules.h"
#include "game/state/outside_text.h"
#include "game/state/scene_components.h"
#include "game/state/social_service.h"

namespace qr {

namespace {

void Caption(const Ref<ui::Text>& text, const char* key) {
    if (ui::Text* t = text.Get()) t->SetText(Modules::GetText(key));
}

}  // namespace

void MessageFriends::StartShowMessage() {
    Caption(textTitle, "socialFriends");
    Caption(textInvite, "menuInvite");
    Caption(textAccept, "socialAccept");
    Caption(textLogin, "socialLogInFirst");
    Caption(textProfile, "socialProfile");
    // Clears a message left from an earlier opening.
    if (ui::Text* status = textStatus.Get()) status->SetText("");
    ShowInvitations(Modules::Service<ISocial>().IsLoggedIn());
    if (SocialController* social = socialController.Get()) social->FetchPlayerData();
    if (FriendsList* list = friendsList.Get()) list->StartLoad();
    ShowCode();
}

// The state is remembered here so that Update switches the parts only when the log-in changes, not
// every frame.
void MessageFriends::ShowInvitations(bool loggedIn) {
    // Invitations need a profile: without one only the way to the profile box shows.
    shownLoggedIn_ = loggedIn;
    for (const Ref<GameObject>& part : invitationParts)
        if (GameObject* o = part.Get()) o->SetActive(loggedIn);
}

void MessageFriends::Update() {
    const bool loggedIn = Modules::Service<ISocial>().IsLoggedIn();
    if (loggedIn != shownLoggedIn_) ShowInvitations(loggedIn);  // the list follows the log-in itself
}

// Reads the controller's fields, not a call, so a code it already holds shows as soon as the box
// opens.
void MessageFriends::ShowCode() {
    ui::Text* text = textCode.Get();
    const SocialController* social = socialController.Get();
    if (!text || !social) return;
    if (social->invitationCode.empty()) {
        text->SetText("");
        return;
    }
    text->SetText(Modules::GetText("socialYourCode") + " " + social->invitationCode +
                  (social->invitationCopied ? "  " + Modules::GetText("socialCopied") : std::string()));
}

void MessageFriends::ButtonInviteClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (SocialController* social = socialController.Get())
        StartCoroutine(AwaitInvitation(social->SendInvitation()));
}

// The call is taken by value, so the coroutine keeps its own pointer to it through the waits.
Routine MessageFriends::AwaitInvitation(SocialCallPtr call) {
    // The controller takes the code first (its routine was started first), then this shows it.
    while (!call->IsDone())
        co_await NextFrame{};
    // This extra frame gives the controller's routine its turn after the call is done; without it
    // ShowCode could read the fields before they are filled.
    co_await NextFrame{};
    if (call->Succeeded())
        ShowCode();
    else if (ui::Text* status = textStatus.Get())
        status->SetText(
            Modules::GetText(call->outcome == SocialOutcome::refused ? "socialRefused" : "socialFailed"));
}

void MessageFriends::ButtonAcceptClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    SocialController* social = socialController.Get();
    const ui::InputField* field = inputCode.Get();
    // An empty field sends nothing and leaves the status line as it is.
    if (!social || !field || field->text().empty()) return;
    StartCoroutine(AwaitAcceptance(social->AcceptInvitation(field->text())));
}

Routine MessageFriends::AwaitAcceptance(SocialCallPtr call) {
    while (!call->IsDone())
        co_await NextFrame{};
    // Looked up after the wait, because the text may have gone while the call was running.
    ui::Text* status = textStatus.Get();
    if (!call->Succeeded()) {
        if (status)
            status->SetText(
                Modules::GetText(call->outcome == SocialOutcome::refused ? "socialRefused" : "socialFailed"));
        // On failure the typed code stays in the field, so the player can correct it and try
        // again.
        co_return;
    }
    if (status) {
        // Switched off before the name is set, so markup in it shows as plain characters.
        status->richText = false;  // a friend's name, as typed
        status->SetText(Modules::GetText("socialNewFriend") + " " + PlainOutsideText(call->identity.name));
    }
    if (ui::InputField* field = inputCode.Get()) field->SetText("");
    // Loads the list again so that it can include the new friend.
    if (FriendsList* list = friendsList.Get()) list->StartLoad();
}

void MessageFriends::ButtonProfileClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    MessageProfile::Show(profileBox);
}

void MessageFriends::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    FireTrigger(*gameObject(), "TriClose");
}

}  // namespace qr
