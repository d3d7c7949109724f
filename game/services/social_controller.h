// SocialController: the player's social side as the game runs it, over the social service (ISocial). At
// start-up a device that has logged in before fetches its profile; a login (the profile box) makes or
// restores the profile, pays the first-login bonus once and takes the profile as the player's own. Taking
// a profile fills Modules::social the same way every time: fbName, fbID, fbLinkAvatar (the address the
// score server serves the picture at) and fbMyAvatar (the picture's sprite, once it has arrived), and pays
// the coins of friends the player's invitations brought (coinBonusInvite each, while coinMaxInvite lasts
// today).
//
// The coins and their markers always change together, in one saved transaction: a bonus is never paid
// twice and never lost, whenever the process is killed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/io/image.h"
#include "game/services/social_scores.h"
#include "game/state/social_service.h"

namespace qr {

class SocialController : public Component {
  public:
    // Coins of the first login, paid once.
    static constexpr int kFirstLoginCoins = 10000;

    // The last calls, while they run and after (the boxes show how they went).
    SocialCallPtr lastLogin;
    SocialCallPtr lastFetch;
    SocialCallPtr lastInvitation;
    SocialCallPtr lastAcceptance;
    // The code of the last invitation made, and whether its text reached the clipboard.
    std::string invitationCode;
    bool invitationCopied = false;

    void Start() override;

    // Logs in with the name and picture (PNG or JPEG bytes, `picture` its pixels for showing at once).
    SocialCallPtr FBlogin(const SocialLogin& login, const Image& picture);
    // Fetches the player's data when logged in (start-up, and the friends box).
    void FetchPlayerData();
    // Makes an invitation (the invite button): its code, and its text on the clipboard once it has come.
    // These run here, on an object that stays, so a dialog closing at once loses nothing.
    SocialCallPtr SendInvitation();
    // Accepts a friend's code; the inviter becomes a friend.
    SocialCallPtr AcceptInvitation(const std::string& code);

    // Takes `identity` as the player's own: Modules::social's name, id and picture address, and the picture
    // fetched into fbMyAvatar (or `shown` adopted at once when the player just picked it).
    void TakeIdentity(const SocialIdentity& identity, const Image* shown);
    // The first-login bonus: kFirstLoginCoins once, with its marker, in one transaction. True when paid now.
    static bool PayFirstLoginBonus();
    // Pays the invitations accepted since the last payment as far as today's invitation coins allow; the
    // rest waits for another day. Returns the coins paid.
    static int PayInvitationCoins(int invitesAccepted);

  private:
    Routine AwaitLogin(SocialCallPtr call, Image picture);
    Routine AwaitFetch(SocialCallPtr call);
    Routine AwaitInvitation(SocialCallPtr call);
};

}  // namespace qr
