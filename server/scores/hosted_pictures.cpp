/*
 * Builds and recognises the paths of hosted pictures, with IsPublicId deciding what counts as an
 * id wherever a path is checked.
 */
#include "server/scores/hosted_pictures.h"

namespace qr::server {

namespace {

constexpr std::string_view kPictureSuffix = "/picture";

}  // namespace

bool IsPublicId(std::string_view text) {
    if (text.size() != kPublicIdDigits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string PicturePath(std::string_view publicId) {
    return "/" + std::string(publicId) + std::string(kPictureSuffix);
}

bool IsPicturePath(std::string_view path) {
    if (!path.starts_with('/') || !path.ends_with(kPictureSuffix)) return false;
    return IsPublicId(PublicIdOfPicturePath(path));
}

std::string_view PublicIdOfPicturePath(std::string_view path) {
    // "/picture" alone starts and ends as IsPicturePath wants but has no room for an id; returning
    // empty here keeps the length below from wrapping.
    if (path.size() < 1 + kPictureSuffix.size()) return {};
    return path.substr(1, path.size() - 1 - kPictureSuffix.size());
}

std::string OwnPicturePath(std::string_view avatar, std::string_view publicBaseUrl) {
    // The base's closing "/" stops a match on a longer host name that merely begins the same.
    if (publicBaseUrl.empty() || !publicBaseUrl.ends_with('/') || !avatar.starts_with(publicBaseUrl))
        return {};
    std::string_view path = avatar.substr(publicBaseUrl.size() - 1);  // from the base's closing "/"
    path = path.substr(0, path.find('?'));
    return IsPicturePath(path) ? std::string(path) : std::string();
}

}  // namespace qr::server
