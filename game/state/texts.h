// ITexts: the game's texts in the current language, looked up by key ("menuTapToPlay"). The text table
// provides it from the files under assets/l10n.
#pragma once

#include <string>
#include <string_view>

namespace qr {

class ITexts {
  public:
    static constexpr std::string_view kServiceName = "texts";
    virtual ~ITexts() = default;

    // The text of `key` in the current language; a key the table lacks reads as itself (and is reported by
    // the table's own check when it loads).
    virtual std::string Get(std::string_view key) const = 0;
};

}  // namespace qr
