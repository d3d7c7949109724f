// Player and room names as the service keeps them, and the identifiers that name RPC methods and prefabs.
// Names come from other players' devices and end up on screens and in room lists, so they are cleaned
// where they enter: no control characters, valid UTF-8, trimmed, and short.
#pragma once

#include <string>
#include <string_view>

namespace qr::rooms {

// The name with control characters (C0, DEL, C1) and broken UTF-8 removed, runs of spaces kept as they
// are but leading and trailing spaces trimmed, cut to limits::nameBytes on a character boundary.
// May come back empty; the caller picks a default then.
std::string CleanName(std::string_view raw);

// An RPC method or prefab name: 1 to limits::identifierBytes of ASCII letters, digits and '_'.
bool IsIdentifier(std::string_view name);

}  // namespace qr::rooms
