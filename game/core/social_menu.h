// SocialMenu: the main page's share, invite and friends buttons. Share opens the share dialog while its
// reward is still to win, and shares at once after; invite opens the invite dialog while invitation coins
// remain today, and invites at once when none do; friends opens the friends box.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class GameObject;
class SocialController;

class SocialMenu : public Component {
  public:
    Ref<SocialController> socialController;
    Ref<GameObject> shareFBBox, inviteFBBox, friendsBox;

    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    void ButtonFriendsClick();
};

}  // namespace qr
