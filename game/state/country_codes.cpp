/*
 * Looks up a language's country code in a fixed table, scanning from the front and falling back to
 * "Null". The returned views point at string literals, so they stay valid for the whole run.
 */
#include "game/state/country_codes.h"

#include <array>
#include <utility>

namespace qr {

namespace {

using enum DeviceLanguage;
// The size must match the rows: one row too many does not compile, but one too few leaves a blank
// entry unnoticed. Codes repeat (Catalan and Spanish both give "ES"), so a code cannot be turned
// back into one language.
constexpr std::array<std::pair<DeviceLanguage, std::string_view>, 42> kCountryCodes{{
    {afrikaans, "ZA"},
    {arabic, "SA"},
    {basque, "US"},
    {belarusian, "BY"},
    {bulgarian, "BJ"},
    {catalan, "ES"},
    {chinese, "CN"},
    {czech, "HK"},
    {danish, "DK"},
    {dutch, "BE"},
    {english, "US"},
    {estonian, "EE"},
    {faroese, "FU"},
    {finnish, "FI"},
    {french, "FR"},
    {german, "DE"},
    {greek, "JR"},
    {hebrew, "IL"},
    {hungarian, "HU"},
    {icelandic, "IS"},
    {indonesian, "ID"},
    {italian, "IT"},
    {japanese, "JP"},
    {korean, "KR"},
    {latvian, "LV"},
    {lithuanian, "LT"},
    {norwegian, "NO"},
    {polish, "PL"},
    {portuguese, "PT"},
    {romanian, "RO"},
    {russian, "RU"},
    {serboCroatian, "SP"},
    {slovak, "SK"},
    {slovenian, "SI"},
    {spanish, "ES"},
    {swedish, "SE"},
    {thai, "TH"},
    {turkish, "TR"},
    {ukrainian, "UA"},
    {vietnamese, "VN"},
    {chineseSimplified, "CN"},
    {chineseTraditional, "CN"},
}};

}  // namespace

std::string_view ToCountryCode(DeviceLanguage language) {
    for (const auto& [entry, code] : kCountryCodes)
        if (entry == language) return code;
    return "Null";
}

}  // namespace qr
