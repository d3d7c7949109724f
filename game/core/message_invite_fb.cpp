/*
 * Fills the invite dialog's captions and handles its two buttons. Inviting starts the request and
 * closes the dialog at once, without waiting for the answer.
 */
#include "game/core/message_invite_fb.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/services/social_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

void MessageInviteFB::StartShowMessage() {
    if (ui::Text* t = textTitle.Get()) t->SetText(Modules::GetText("menuInvite"));
    if (ui::Text* t = textNote.Get()) t->SetText(Modules::GetText("menuNoteInvite"));
    if (ui::Text* t = textButton.Get()) t->SetText(Modules::GetText("menuButtonInvite"));
}

void MessageInviteFB::ButtonInviteClick() {
    // The returned call is not kept, so the outcome is not reported here; without a controller the
    // button only closes the dialog.
    if (SocialController* social = socialController.Get()) social->SendInvitation();
    FireTrigger(*gameObject(), "TriClose");
}

void MessageInviteFB::ButtonCloseClick() {
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

}  // namespace qr
