// The friends' scores as the social side replies them, and the address of a profile's picture: the
// reply's JSON is an object whose "data" list holds entries of "score" (a number) and "user" (an object
// with "id" and "name"); a profile's picture is "/<id>/picture" under the social service's address, with
// the size options after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qr {

struct SocialScoreEntry {
    long long score = 0;
    std::string userId;
    std::string userName;
};

// The entries of a reply in their order. A reply that is not JSON, or has no "data" list, gives none; an
// entry without a whole-number score or a user id is left out.
std::vector<SocialScoreEntry> DeserializeScores(std::string_view response);

// "/{id}/picture", then "?g" and "&width=", "&height=", "&type=" for the options given (a width or height
// of 0 and an empty type are not given), in that order.
std::string GetPictureURL(std::string_view id, int width, int height, std::string_view type);
// The picture of profile `id` at 128 x 128 under the score server's address (Modules::links).
std::string ProfilePictureAddress(std::string_view id);

// A friend's name as a list row shows it: up to its first space.
std::string FirstNameOf(std::string_view name);

}  // namespace qr
