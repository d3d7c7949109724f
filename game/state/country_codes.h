// The country code of each system language, as score posts and the country list name the player's country
// and the start-up language detection matches it against the languages' short codes.
#pragma once

#include <string_view>

#include "game/platform/device_info.h"

namespace qr {

// The two-letter code of `language` ("FR" for French, "US" for English); "Null" for a language the table
// lacks. Some codes are the game's own and kept as they are (Czech "HK", Greek "JR", Bulgarian "BJ").
std::string_view ToCountryCode(DeviceLanguage language);

}  // namespace qr
