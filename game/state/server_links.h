// ServerLinks: the score-server and promotion addresses. Each holds its path until
// Modules::SetServerAddresses prefixes the configured base addresses.
#pragma once

#include <string>

namespace qr {

struct ServerLinks {
    // The score server's base address ("http://host:port/", ending with "/"); "" until it is configured.
    // Avatars are fetched only from this origin.
    std::string scoreServer;
    std::string linkPost = "PostScoreQR.php";
    std::string linkGet = "GetScoreQR.php";
    std::string linkGetCountry = "GetScoreCountryQR.php";
    std::string linkGetDataMultiplayer = "GetDataMultiplayerQR.php";
    std::string linkGetMissions = "GetMissions.php";
    std::string linkGetChallenge = "GetChallenge.php";
    std::string linkChange = "Others/ChangeLink.php";
    std::string linkIconGame = "Others/Icons/IconTumblewick.png";
    std::string linkStoreGame = "?index=0";
    // The social side of the score server (profiles, invitations, friends' scores).
    std::string linkSocialLogin = "SocialLogin.php";
    std::string linkSocialProfile = "SocialProfile.php";
    std::string linkSocialInvite = "SocialInvite.php";
    std::string linkSocialAccept = "SocialAccept.php";
    std::string linkSocialScores = "SocialScores.php";
};

}  // namespace qr
