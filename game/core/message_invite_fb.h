// MessageInviteFB: the invite dialog the main page opens while invitation coins remain today. Its button
// makes an invitation (the social controller puts its text on the clipboard when the code comes) and
// closes it. The coins come later, when friends accept (SocialController::PayInvitationCoins).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class SocialController;
namespace ui {
class Text;
}

class MessageInviteFB : public Component {
  public:
    Ref<SocialController> socialController;
    Ref<ui::Text> textTitle, textNote, textButton;

    void StartShowMessage();
    void ButtonInviteClick();
    void ButtonCloseClick();
    // The answer to an invitation sent: nothing is paid here.
    void RewardInviteFB(bool) {}
};

}  // namespace qr
