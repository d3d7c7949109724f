// TypeBarrier: how an obstacle part treats the hero on contact (the hero's collision code reads it).
#pragma once

#include <cstdint>

namespace qr {

enum class TypeBarrier : std::int32_t { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

}  // namespace qr
