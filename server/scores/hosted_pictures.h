// The profile pictures the score server hosts, by address: "/<publicId>/picture" under the server's public
// address (any query after it is ignored). Score posts and lists carry them like any avatar; a post that
// names one of them under the server's own address keeps only the path, so lists always send the picture
// under the address the server has now.
#pragma once

#include <string>
#include <string_view>

namespace qr::server {

inline constexpr std::size_t kPublicIdDigits = 16;

// 16 lower-case hex digits: how other players know a profile.
bool IsPublicId(std::string_view text);
// "/<publicId>/picture".
std::string PicturePath(std::string_view publicId);
// Whether `path` (without a query) is a hosted picture's path.
bool IsPicturePath(std::string_view path);
// The publicId of a hosted picture's path (IsPicturePath must hold).
std::string_view PublicIdOfPicturePath(std::string_view path);
// The picture's path when `avatar` is a hosted picture under `publicBaseUrl` (which ends with "/"); ""
// otherwise.
std::string OwnPicturePath(std::string_view avatar, std::string_view publicBaseUrl);

}  // namespace qr::server
