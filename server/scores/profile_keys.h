// The secrets and public names of social profiles. A profile is held by the device that made it through a
// key the server makes and hands over once (64 hex digits, 256 random bits); the server keeps only the
// key's SHA-256, so a copy of its database lets nobody act as a player. Others see a profile only by its
// public id (16 hex digits), never by the device id that score posts are made with. Invitation codes are
// eight characters of Crockford's base 32, shown in two groups ("7K4M-9P2X"), read back forgivingly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/result.h"
#include "server/scores/hosted_pictures.h"

namespace qr::server {

inline constexpr std::size_t kProfileKeyDigits = 64;
inline constexpr std::size_t kInvitationCodeLength = 8;

// Fresh random values from the system's generator; a failure when it cannot give any.
Result<std::string> NewProfileKey();
Result<std::string> NewPublicId();
Result<std::string> NewInvitationCode();  // the eight characters, without the dash

// The key's SHA-256 as 64 lower-case hex digits.
std::string HashProfileKey(std::string_view key);
// Compares two hashes in time that does not depend on where they differ.
bool SameHash(std::string_view a, std::string_view b);

bool IsProfileKey(std::string_view text);
// The code as typed ("7k4m 9p2x", "7K4M-9P2X", with O for 0 and I or L for 1) as stored, or nothing when
// it cannot be one.
std::optional<std::string> ReadInvitationCode(std::string_view typed);
// "7K4M9P2X" -> "7K4M-9P2X".
std::string ShowInvitationCode(std::string_view code);

}  // namespace qr::server
