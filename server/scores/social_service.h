// The social side of the score server: profiles (a display name and a picture the server hosts), invitation
// codes, friends, and the friends' scores. A device makes its profile by logging in with a name and a
// picture; the reply hands it the profile's key once, and every later call names the device and shows the
// key. Nothing is told about a profile but its public id, name, picture and best score.
//
// Endpoints (form POSTs; replies are plain text, or the friends' scores as JSON):
//   SocialLogin.php    idUser, key (empty the first time), name, picture (base 64 of a 128 x 128 PNG or JPEG,
//                      optional once a picture is stored)      -> "publicId;name;picture;accepted;key"
//                      (key only when the profile was made by this call)
//   SocialProfile.php  idUser, key                             -> "publicId;name;picture;accepted"
//   SocialInvite.php   idUser, key                             -> a new invitation code, "7K4M-9P2X"
//   SocialAccept.php   idUser, key, code                       -> the inviter, as SocialProfile replies
//   SocialScores.php   idUser, key, limit                      ->
//   {"data":[{"score":N,"user":{"id":..,"name":..}}]}
// and GET /<publicId>/picture (any query) -> the picture, image/png. `picture` in a reply is that address
// under the server's public address, or "Null"; `accepted` counts the friends this player's invitations
// brought. Refusals are HTTP errors with a reason: 400 a bad form, 403 a wrong key or no profile, 404 no
// such invitation or picture, 429 too many invitations today, 503 the database.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/scores/form_body.h"
#include "server/scores/hosted_pictures.h"
#include "server/scores/http_exchange.h"
#include "server/scores/score_requests.h"
#include "server/scores/score_store.h"

namespace qr::server {

struct SocialSettings {
    // The login form carries the picture: larger than the other forms, still bounded.
    FormLimits loginForm{std::size_t{256} * 1024, 16};
    // How many players may accept one invitation.
    int invitationUses = 100;
    // Invitations one player may make in a day.
    int invitationsPerDay = 20;
    std::chrono::hours invitationLife{24 * 30};
    // Most rows in a friends' scores reply (the game asks for 30).
    int maxFriendsListed = 100;
};

class SocialService {
  public:
    // `publicBaseUrl` gives the server's public address ("https://host/") at the time of a request.
    SocialService(ScoreStore& store, const InputLimits& limits, SocialSettings settings,
                  std::function<std::string()> publicBaseUrl);

    // Whether `path` is one of the social form endpoints, and the form limits for it.
    static bool IsFormPath(std::string_view path);
    const FormLimits& FormLimitsFor(std::string_view path) const;
    // The paths whose bodies are larger than a score form's (the login with its picture).
    static std::vector<std::string> LargeBodyPaths();
    // Whether calls to `path` are counted against the device's post rate (logins and invitations).
    static bool IsRateLimitedPath(std::string_view path);

    HttpReply HandleForm(std::string_view path, const FormBody& form);
    HttpReply HandlePicture(std::string_view path) const;

  private:
    HttpReply LogIn(const FormBody& form);
    HttpReply Profile(const FormBody& form);
    HttpReply Invite(const FormBody& form);
    HttpReply Accept(const FormBody& form);
    HttpReply Scores(const FormBody& form);
    std::string PictureAddress(std::string_view publicId, bool hasPicture) const;
    std::int64_t NowSeconds() const;

    ScoreStore& store_;
    InputLimits limits_;
    SocialSettings settings_;
    std::function<std::string()> publicBaseUrl_;
};

}  // namespace qr::server
