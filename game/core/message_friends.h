// MessageFriends: the friends box. It shows the friends' scores (a FriendsList, or the way to the profile
// box while the player has no profile), makes an invitation and shows its code (its text goes to the
// clipboard), and accepts a friend's code typed in its field. Opening it fetches the player's profile
// again, which also pays the coins of friends the player's invitations brought.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/state/social_service.h"

namespace qr {

class FriendsList;
class SocialController;
class GameObject;
namespace ui {
class InputField;
class Text;
}  // namespace ui

class MessageFriends : public Component {
  public:
    Ref<SocialController> socialController;
    Ref<FriendsList> friendsList;
    Ref<GameObject> profileBox;
    Ref<ui::InputField> inputCode;
    Ref<ui::Text> textTitle, textCode, textStatus, textInvite, textAccept, textLogin, textProfile;
    // The invite button, the code and its field: shown only with a profile.
    std::vector<Ref<GameObject>> invitationParts;

    void StartShowMessage();
    void ButtonInviteClick();
    void ButtonAcceptClick();
    void ButtonProfileClick();
    void ButtonCloseClick();
    // A login made from the profile box over this box shows the invitations and the list at once.
    void Update() override;

  private:
    void ShowInvitations(bool loggedIn);
    void ShowCode();
    Routine AwaitInvitation(SocialCallPtr call);
    Routine AwaitAcceptance(SocialCallPtr call);

    bool shownLoggedIn_ = false;
};

}  // namespace qr
