// ISocial: the player's social side as the game uses it, apart from who provides it: log in with a name
// and a picture (making the profile the first time, restoring it after), fetch the player's own data, the
// friends' scores, and invitations to make and to accept. The shipped provider keeps all of it on the score
// server (game/services/server_social.h); tests provide their own (tests/support/fake_services.h).
//
// Every operation answers through a SocialCall the caller holds and polls: it is done on a later frame,
// on the main thread, with what came back. Dropping the handle abandons nothing the provider must finish
// (a key handed over by a login is kept either way).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

// Who a profile is, as others see it.
struct SocialIdentity {
    std::string id;           // the public id (the player's fbID)
    std::string name;         // as the server cleaned and keeps it
    std::string pictureUrl;   // the address the server serves the picture at, or "Null"
    int invitesAccepted = 0;  // friends this player's invitations brought, all time
};

enum class SocialOutcome {
    waiting,  // not done yet
    done,
    refused,  // the service answered no (a name or picture it does not take, a wrong key, a used code)
    failed,   // no answer (no service, no network, the service down)
};

struct SocialCall {
    SocialOutcome outcome = SocialOutcome::waiting;
    // done: for logins, fetches and accepted invitations the profile (the inviter's for an acceptance).
    SocialIdentity identity;
    // done: an invitation's code, or the friends' scores reply ({"data":[...]}, read by DeserializeScores).
    std::string text;
    // refused or failed: why, in a few words (English; for the log and the profile box's status line).
    std::string reason;

    bool IsDone() const { return outcome != SocialOutcome::waiting; }
    bool Succeeded() const { return outcome == SocialOutcome::done; }
};
using SocialCallPtr = std::shared_ptr<SocialCall>;

// What a login sends: the name as typed and a picture of 128 x 128 pixels.
struct SocialLogin {
    std::string name;
    std::vector<std::uint8_t> picture;  // PNG or JPEG bytes; empty keeps the stored picture
};

class ISocial {
  public:
    static constexpr std::string_view kServiceName = "social";
    virtual ~ISocial() = default;

    // Whether this device holds a profile (a login has succeeded once).
    virtual bool IsLoggedIn() const = 0;
    // Makes the profile, or restores and updates it; on success the device is logged in.
    virtual SocialCallPtr LogIn(const SocialLogin& login) = 0;
    // The player's own profile (logged in only; otherwise refused at once).
    virtual SocialCallPtr FetchPlayer() = 0;
    // The player's and the friends' best scores, at most `limit` of them, best first.
    virtual SocialCallPtr GetScores(int limit) = 0;
    // A new invitation code that up to 100 players may accept.
    virtual SocialCallPtr CreateInvitation() = 0;
    // Accepts a code typed or pasted by the player: its maker and the player become friends.
    virtual SocialCallPtr AcceptInvitation(std::string_view code) = 0;
};

}  // namespace qr
