// What the game asks of the device itself: its stable unique identifier, its system language and its local
// clock. The desktop implementation is the default; tests install a FakeDeviceInfo (device_info_fake.h).
#pragma once

#include <cstdint>
#include <string>

namespace qr {

// The system-language values as the platform numbers them.
enum class DeviceLanguage : std::int32_t {
    afrikaans = 0,
    arabic = 1,
    basque = 2,
    belarusian = 3,
    bulgarian = 4,
    catalan = 5,
    chinese = 6,
    czech = 7,
    danish = 8,
    dutch = 9,
    english = 10,
    estonian = 11,
    faroese = 12,
    finnish = 13,
    french = 14,
    german = 15,
    greek = 16,
    hebrew = 17,
    hungarian = 18,
    icelandic = 19,
    indonesian = 20,
    italian = 21,
    japanese = 22,
    korean = 23,
    latvian = 24,
    lithuanian = 25,
    norwegian = 26,
    polish = 27,
    portuguese = 28,
    romanian = 29,
    russian = 30,
    serboCroatian = 31,
    slovak = 32,
    slovenian = 33,
    spanish = 34,
    swedish = 35,
    thai = 36,
    turkish = 37,
    ukrainian = 38,
    vietnamese = 39,
    chineseSimplified = 40,
    chineseTraditional = 41,
    unknown = 42,
};

// A local calendar date and wall-clock time, as the player's device shows it.
struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    bool operator==(const LocalDateTime&) const = default;
    // True when the six parts name a real moment (month 1..12, a day that month has, and so on).
    bool IsValid() const;
    // Seconds from `earlier` to this moment (negative when `earlier` is later); both must be valid.
    std::int64_t SecondsSince(const LocalDateTime& earlier) const;
};

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    // A stable per-device string. The desktop one is hexadecimal; never empty.
    virtual std::string DeviceUniqueIdentifier() = 0;
    virtual DeviceLanguage SystemLanguage() = 0;
    virtual LocalDateTime LocalNow() = 0;
    // The two-letter territory the system locale names ("FR" for fr_FR.UTF-8); "" when it names none.
    virtual std::string SystemTerritory() { return {}; }

    // The device the game talks to: the one installed with Use(), else the desktop implementation.
    static DeviceInfo& Current();
    // Installs `device` (not owned); null restores the desktop implementation.
    static void Use(DeviceInfo* device);
};

// Maps a POSIX locale name such as "fr_FR.UTF-8" or "zh_TW" to a system language.
DeviceLanguage LanguageFromLocaleName(const std::string& locale);
// The territory of a POSIX locale name in upper case ("fr_FR.UTF-8" -> "FR", "pt-br" -> "BR"); "" when the
// name has none of two letters ("fr", "C.UTF-8", "es_419").
std::string TerritoryFromLocaleName(const std::string& locale);

}  // namespace qr
