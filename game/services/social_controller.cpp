/*
 * Starts calls on the social service, waits for them in routines that look once a frame, and
 * writes the results into Modules::social and the saved profile. Login and fetch both end in
 * TakeIdentity, which also pays invitation coins; a login pays its bonus just before. A call that
 * does not succeed is logged and changes no profile data. Both payments check their own saved
 * marker first, so repeating a login or a fetch is harmless to the coin total.
 */
#include "game/services/social_controller.h"

#include <algorithm>
#include <climits>

#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/services/avatar_pictures.h"
#include "game/services/social_share.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/share_target.h"

namespace qr {

namespace {

// The sum is made in 64 bits and then clamped, so a nearly full total stops at INT_MAX instead of
// wrapping: 2147483000 + 10000 gives 2147483647.
int AddCoins(int total, long long amount) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(total) + amount, 0, INT_MAX));
}

ISocial& Social() {
    return Modules::Service<ISocial>();
}

}  // namespace

void SocialController::Start() {
    FetchPlayerData();
}

void SocialController::FetchPlayerData() {
    if (!Social().IsLoggedIn()) return;
    lastFetch = Social().FetchPlayer();
    StartCoroutine(AwaitFetch(lastFetch));
}

SocialCallPtr SocialController::FBlogin(const SocialLogin& login, const Image& picture) {
    lastLogin = Social().LogIn(login);
    // The routine takes its own copy of the picture, because the caller's image may be gone by the
    // time the reply arrives.
    StartCoroutine(AwaitLogin(lastLogin, picture));
    return lastLogin;
}

Routine SocialController::AwaitLogin(SocialCallPtr call, Image picture) {
    while (!call->IsDone())
        co_await NextFrame{};
    if (!call->Succeeded()) {
        Log::Info("social login not made: ", call->reason);
        co_return;
    }
    Log::Info("social login made");
    PayFirstLoginBonus();
    TakeIdentity(call->identity, picture.Empty() ? nullptr : &picture);
}

Routine SocialController::AwaitFetch(SocialCallPtr call) {
    while (!call->IsDone())
        co_await NextFrame{};
    if (!call->Succeeded()) {
        // The name keeps its value (the no-name text until a fetch succeeds).
        Log::Info("social profile not fetched: ", call->reason);
        co_return;
    }
    TakeIdentity(call->identity, nullptr);
}

SocialCallPtr SocialController::SendInvitation() {
    lastInvitation = Social().CreateInvitation();
    StartCoroutine(AwaitInvitation(lastInvitation));
    return lastInvitation;
}

Routine SocialController::AwaitInvitation(SocialCallPtr call) {
    while (!call->IsDone())
        co_await NextFrame{};
    if (!call->Succeeded()) {
        Log::Info("invitation not made: ", call->reason);
        co_return;
    }
    // Set only on success, so after a failed attempt the code and the copied flag still describe
    // the previous invitation.
    invitationCode = call->text;
    invitationCopied = Modules::Service<IShareTarget>().CopyToClipboard(InvitationText(invitationCode));
}

SocialCallPtr SocialController::AcceptInvitation(const std::string& code) {
    // No routine waits here: the caller follows the returned call, and the identity in it is not
    // applied to Modules::social by this method.
    lastAcceptance = Social().AcceptInvitation(code);
    return lastAcceptance;
}

void SocialController::TakeIdentity(const SocialIdentity& identity, const Image* shown) {
    SocialProfile& social = Modules::social;
    social.fbName = identity.name;
    social.fbID = identity.id;
    // The service's picture address only tells whether there is a picture; the address stored
    // below is built from the id.
    const bool hasPicture = identity.pictureUrl != "Null" && !identity.pictureUrl.empty();
    social.fbLinkAvatar = hasPicture ? ProfilePictureAddress(identity.id) : std::string("Null");
    if (hasPicture) {
        AvatarPictures& pictures = world().System<AvatarPictures>();
        if (shown) {
            social.fbMyAvatar = pictures.Adopt(social.fbLinkAvatar, *shown);
        } else {
            // The callback captures nothing and writes to Modules, so it does not depend on this
            // component still existing when the picture arrives.
            pictures.Fetch(social.fbLinkAvatar,
                           [](const std::string& sprite) { Modules::social.fbMyAvatar = sprite; });
        }
    }
    if (const int coins = PayInvitationCoins(identity.invitesAccepted); coins > 0)
        Log::Info("invitations accepted: ", coins, " coins");
}

bool SocialController::PayFirstLoginBonus() {
    PlayerProfile& profile = Modules::profile;
    if (profile.bonusFacebook != "No") return false;
    // Lives until the function returns, so both saves below fall inside it. Keep the coins and the
    // marker within its scope.
    SaveLoadData::Transaction together;
    profile.totalCoin = AddCoins(profile.totalCoin, kFirstLoginCoins);
    Modules::Save(profile.totalCoin);
    profile.bonusFacebook = "Yes";
    Modules::Save(profile.bonusFacebook);
    return true;
}

int SocialController::PayInvitationCoins(int invitesAccepted) {
    PlayerProfile& profile = Modules::profile;
    const int perFriend = Modules::tuning.coinBonusInvite;
    const int waiting = invitesAccepted - profile.invitesPaid;
    // The perFriend test also guards the division below. A count lower than what was already paid
    // gives a negative `waiting` and pays nothing.
    if (waiting <= 0 || perFriend <= 0 || profile.coinMaxInvite < perFriend) return 0;
    // With 5 friends waiting, 500 coins each and 1200 left, 1200 / 500 pays 2 friends: 1000 coins,
    // 200 left.
    const int paidFriends = std::min(waiting, profile.coinMaxInvite / perFriend);
    const int coins = paidFriends * perFriend;
    SaveLoadData::Transaction together;
    profile.totalCoin = AddCoins(profile.totalCoin, coins);
    Modules::Save(profile.totalCoin);
    profile.coinMaxInvite -= coins;
    Modules::Save(profile.coinMaxInvite);
    // Advanced by the friends paid, not set to invitesAccepted; the 3 unpaid friends of that
    // example stay due.
    profile.invitesPaid += paidFriends;
    Modules::Save(profile.invitesPaid);
    return coins;
}

}  // namespace qr
