// TypeFalling: the kind of crash a front hit causes. Owned by the hero's collision code; obstacle parts
// store one so the track data can say how each obstacle knocks the hero down.
#pragma once

#include <cstdint>

namespace qr {

enum class TypeFalling : std::int32_t { front = 0, back = 1, backScene = 2, policeCatch = 3 };

}  // namespace qr
