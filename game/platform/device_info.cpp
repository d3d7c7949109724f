// The device seam: which DeviceInfo is in use, calendar arithmetic and locale names.
#include "game/platform/device_info.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace qr {

DeviceInfo& DesktopDeviceInfoInstance();  // device_info_desktop.cpp

namespace {

// Null means that no replacement is installed and the desktop device answers.
DeviceInfo* installedDevice = nullptr;

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `month` must be 1..12, as it indexes the table directly.
int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are moved down by 399 first to get
    // the floor.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months run from March as 0 to February as 11, and the fraction gives the days before each:
    // April is (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 400 * 365 + 97 = 146097 days. For 1970-01-01 the era is 4, yoe 369,
    // doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

bool LocalDateTime::IsValid() const {
    // The month is tested before DaysInMonth is called below, which needs it in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Pure calendar arithmetic with no time zone, so a clock change between the two moments is not
// taken into account. From 2024-02-28 23:59:59 to 2024-03-01 00:00:00 is two days less 86399
// seconds, that is 86401.
std::int64_t LocalDateTime::SecondsSince(const LocalDateTime& earlier) const {
    auto seconds = [](const LocalDateTime& t) {
        return DaysFromCivil(t.year, t.month, t.day) * 86400 + std::int64_t{t.hour} * 3600 +
               std::int64_t{t.minute} * 60 + t.second;
    };
    return seconds(*this) - seconds(earlier);
}

DeviceInfo& DeviceInfo::Current() {
    return installedDevice ? *installedDevice : DesktopDeviceInfoInstance();
}

// The pointer is stored without taking ownership, so the device must stay alive until another one
// or null is installed.
void DeviceInfo::Use(DeviceInfo* device) {
    installedDevice = device;
}

// "pt_BR.UTF-8" is read as "pt" and "BR", the scan stopping at the dot. The country matters for
// Chinese only; for other languages it is ignored.
DeviceLanguage LanguageFromLocaleName(const std::string& locale) {
    // "ll_CC.charset@modifier": the language and the country decide.
    std::string lang, country;
    std::size_t i = 0;
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-'))
        for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
            country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));

    // "zh_TW" gives traditional, plain "zh" the general value, and "zh_CN", like any other second
    // part, simplified.
    if (lang == "zh") {
        if (country == "TW" || country == "HK" || country == "MO") return DeviceLanguage::chineseTraditional;
        if (country.empty()) return DeviceLanguage::chinese;
        return DeviceLanguage::chineseSimplified;
    }
    // Several codes may share one value, such as the older "iw" and "in" beside "he" and "id", or
    // the Norwegian "nb" and "nn" beside "no".
    static constexpr std::pair<std::string_view, DeviceLanguage> kCodes[] = {
        {"af", DeviceLanguage::afrikaans},     {"ar", DeviceLanguage::arabic},
        {"eu", DeviceLanguage::basque},        {"be", DeviceLanguage::belarusian},
        {"bg", DeviceLanguage::bulgarian},     {"ca", DeviceLanguage::catalan},
        {"cs", DeviceLanguage::czech},         {"da", DeviceLanguage::danish},
        {"nl", DeviceLanguage::dutch},         {"en", DeviceLanguage::english},
        {"et", DeviceLanguage::estonian},      {"fo", DeviceLanguage::faroese},
        {"fi", DeviceLanguage::finnish},       {"fr", DeviceLanguage::french},
        {"de", DeviceLanguage::german},        {"el", DeviceLanguage::greek},
        {"he", DeviceLanguage::hebrew},        {"iw", DeviceLanguage::hebrew},
        {"hu", DeviceLanguage::hungarian},     {"is", DeviceLanguage::icelandic},
        {"id", DeviceLanguage::indonesian},    {"in", DeviceLanguage::indonesian},
        {"it", DeviceLanguage::italian},       {"ja", DeviceLanguage::japanese},
        {"ko", DeviceLanguage::korean},        {"lv", DeviceLanguage::latvian},
        {"lt", DeviceLanguage::lithuanian},    {"no", DeviceLanguage::norwegian},
        {"nb", DeviceLanguage::norwegian},     {"nn", DeviceLanguage::norwegian},
        {"pl", DeviceLanguage::polish},        {"pt", DeviceLanguage::portuguese},
        {"ro", DeviceLanguage::romanian},      {"ru", DeviceLanguage::russian},
        {"sh", DeviceLanguage::serboCroatian}, {"sr", DeviceLanguage::serboCroatian},
        {"hr", DeviceLanguage::serboCroatian}, {"bs", DeviceLanguage::serboCroatian},
        {"sk", DeviceLanguage::slovak},        {"sl", DeviceLanguage::slovenian},
        {"es", DeviceLanguage::spanish},       {"sv", DeviceLanguage::swedish},
        {"th", DeviceLanguage::thai},          {"tr", DeviceLanguage::turkish},
        {"uk", DeviceLanguage::ukrainian},     {"vi", DeviceLanguage::vietnamese},
    };
    // The whole code must match, so "fil" is not taken for "fi"; it ends as unknown, as does an
    // empty name.
    for (const auto& [code, language] : kCodes)
        if (lang == code) return language;
    return DeviceLanguage::unknown;
}

std::string TerritoryFromLocaleName(const std::string& locale) {
    std::size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        ++i;
    // Refuses a name without a language part ("_FR"), one that ends after it ("fr") and one where
    // something other than a separator follows ("C.UTF-8").
    if (i == 0 || i >= locale.size() || (locale[i] != '_' && locale[i] != '-')) return {};
    std::string territory;
    for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        territory += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // Only "ll_CC": a region number ("es_419") or a script ("sr_Latn") is not a country.
    const bool ends = i == locale.size() || locale[i] == '.' || locale[i] == '@';
    // "es_419" collects no letters and "sr_Latn" collects four, so both give "". The end test also
    // refuses "en_US1", where two letters are followed by something else.
    return territory.size() == 2 && ends ? territory : std::string();
}

}  // namespace qr
