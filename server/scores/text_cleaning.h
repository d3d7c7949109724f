// Cleaning of the player's texts on the way in. Names and avatar addresses are sent back inside
// ";"-separated, line-fed score rows, so anything that could add a field or a row to someone else's list
// (";", line feeds, other control characters, broken UTF-8) is removed before a value is stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qr::server {

// The display name as stored: valid UTF-8 without control characters or ";" (each becomes a space, runs
// of spaces collapse, ends are trimmed), cut to at most `maxBytes` on a character boundary. An empty
// result becomes `fallback`.
std::string CleanDisplayName(std::string_view raw, std::size_t maxBytes, std::string_view fallback);

// The avatar address as stored: "Null" unless it is an absolute http:// or https:// address with a host,
// at most `maxBytes` long, made only of printable ASCII without spaces, ";" or quotes. Nothing is repaired
// (an address that needs cleaning is not the picture the player meant); only the scheme is lower-cased.
std::string CleanAvatarUrl(std::string_view raw, std::size_t maxBytes);

// A country code as the game sends it: 1 to 8 ASCII letters ("US", "CN", "Null").
bool IsCountryCode(std::string_view code);

// A device identifier: 1 to `maxBytes` of ASCII letters, digits and "-_.:".
bool IsDeviceId(std::string_view id, std::size_t maxBytes);

}  // namespace qr::server
