/*
 * Keeps one process-wide table of layer names, indexed by layer number, and turns names into
 * indices and bit masks by searching it in order.
 */
#include "engine/core/layers.h"

#include <array>

namespace qr {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    // Built on first use, so a Define call during static initialisation elsewhere still finds the
    // table ready.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::Define(int index, std::string_view name) {
    if (index < 0 || index >= kCount) return -1;
    Names()[index] = std::string(name);
    return index;
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // When two layers share a name, the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int index) {
    static const std::string empty;
    if (index < 0 || index >= kCount) return empty;
    return Names()[index];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names)
        mask = mask | Of(Layers::NameToLayer(name));
    return mask;
}

}  // namespace qr
