/*
 * Returns the saved country code, or picks one from the system's territory and saves it for later
 * calls.
 */
#include "game/services/get_country_player.h"

#include "game/platform/device_info.h"
#include "game/state/country_codes.h"
#include "game/state/modules.h"

namespace qr {

const std::string& GetCountryPlayer::EnsureCountry() {
    std::string& country = Modules::profile.codeCountry;
    if (!country.empty() && country != "Null") return country;
    country = ChooseCountry(DeviceInfo::Current().SystemTerritory());
    Modules::Save(country);
    return country;
}

std::string GetCountryPlayer::ChooseCountry(std::string_view territory) {
    // Only capitals pass: "FR" is kept as it is, while "fr", "419" or an empty territory gives the
    // code for Chinese.
    const bool twoLetters = territory.size() == 2 && territory[0] >= 'A' && territory[0] <= 'Z' &&
                            territory[1] >= 'A' && territory[1] <= 'Z';
    if (twoLetters) return std::string(territory);
    return std::string(ToCountryCode(DeviceLanguage::chinese));
}

}  // namespace qr
