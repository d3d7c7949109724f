/*
 * Handles the clicks of the share, invite and friends buttons. Each click sounds first, then
 * either opens a dialog through Open or, for share and invite, goes straight to the social call
 * when no reward is left.
 */
#include "game/core/social_menu.h"

#include "engine/core/game_object.h"
#include "game/core/message_friends.h"
#include "game/core/message_invite_fb.h"
#include "game/core/message_share_fb.h"
#include "game/services/social_controller.h"
#include "game/services/social_share.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

namespace {

template <class Box>
void Open(const Ref<GameObject>& object) {
    // An unset box makes the click do nothing more. A box without the expected component is still
    // shown and gets its trigger.
    GameObject* box = object.Get();
    if (!box) return;
    box->SetActive(true);
    if (auto* component = box->GetComponent<Box>()) component->StartShowMessage();
    FireTrigger(*box, "TriOpen");
}

}  // namespace

void SocialMenu::ButtonShareFacebook() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (CheckReceivedFB())
        ClickShareFB();
    else
        Open<MessageShareFB>(shareFBBox);
}

void SocialMenu::ButtonInviteFacebook() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // With no coins left and no controller set, the click only makes its sound.
    if (Modules::profile.coinMaxInvite > 0) {
        Open<MessageInviteFB>(inviteFBBox);
    } else if (SocialController* social = socialController.Get()) {
        social->SendInvitation();
    }
}

void SocialMenu::ButtonFriendsClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    Open<MessageFriends>(friendsBox);
}

}  // namespace qr
