// Localised text lookup for code outside the localisation folder. The localisation table installs the
// function; until then a key reads as itself.
#pragma once

#include <string>
#include <string_view>

namespace qr {

struct TextApi {
    static inline std::string (*getText)(std::string_view key) = nullptr;

    static std::string Get(std::string_view key) { return getText ? getText(key) : std::string(key); }
};

}  // namespace qr
