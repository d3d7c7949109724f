// The promotion addresses that shared posts point at: the game's link page ("Others/ChangeLink.php",
// index 0 is this game) and the picture shown with a shared post ("Others/Icons/IconTumblewick.png"),
// which the server draws itself so no art file has to ship with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qr::server {

// The game's icon: a 256 x 256 PNG of a three-lane track running into a sunset, with a coin above it.
// Drawn once; the same bytes every time.
const std::vector<std::uint8_t>& PromotionIconPng();

// The small page a shared link opens when no store address is configured.
std::string PromotionPageHtml(const std::string& iconUrl);

}  // namespace qr::server
