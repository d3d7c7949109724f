// TypeMagnet: what a coin attraction field is carried by, which decides when it pulls (a coin magnet always,
// the sneakers and the hoverboard only the coins the hero jumps over).
#pragma once

#include <cstdint>

namespace qr {

enum class TypeMagnet : std::int32_t { magnet = 0, sneaker = 1, hoverboard = 2 };

}  // namespace qr
