// Layers by name (up to 32) and masks built from names. "Default" is layer 0; the game defines the rest.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qr {

struct LayerMask {
    std::uint32_t bits = 0;
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? (1u << layer) : 0u}; }
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

class Layers {
  public:
    static constexpr int kCount = 32;
    // Gives a name to a layer index; returns the index, or -1 if the index is out of range.
    static int Define(int index, std::string_view name);
    // The index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty when it has none.
    static const std::string& LayerToName(int index);
};

}  // namespace qr
