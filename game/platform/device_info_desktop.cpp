// The desktop device: the identifier is derived from /etc/machine-id through a one-way, game-specific hash
// (the raw machine id is never stored or sent), or, where that file is missing, a random id kept in the data
// folder; the language comes from the locale variables; the clock is the local time zone's.
#include "game/platform/device_info_desktop.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "engine/io/atomic_file.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "game/platform/device_info.h"

namespace qr {

namespace {

// Upper-case digits are refused; Hex64 writes lower case, so ids made here pass.
bool IsHex(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The result is 16 digits with leading zeros kept, filled from the lowest four bits at the right:
// 0x1f becomes "000000000000001f".
std::string Hex64(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[v & 0xF];
    return out;
}

// FNV-1a over a salt and the text, then a final avalanche so nearby inputs spread.
std::uint64_t SaltedHash(std::string_view salt, std::string_view text) {
    // The constants, the salts and the order of the steps together determine the device's
    // identifier; changing any of them gives the same machine a different one.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : salt)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// Gives nullopt when the file cannot be opened or is empty. A blank first line gives an empty
// string, which the caller's length test rejects.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::string RandomHexId() {
    std::random_device device;
    // Each draw supplies 32 bits, so two fill one half of the id and the whole is 32 hex digits.
    std::uint64_t a = (std::uint64_t{device()} << 32) ^ device();
    std::uint64_t b = (std::uint64_t{device()} << 32) ^ device();
    return Hex64(a) + Hex64(b);
}

bool IsGoodId(const std::string& id) {
    return id.size() >= 16 && IsHex(id);
}

// The kinds are kept apart because LoadOrCreateDeviceIdFile treats them differently: only a
// missing or garbled file leads to writing.
enum class IdFileRead { good, missing, garbled, unreadable };

// Reads the first line of the id file, at most a few hundred bytes of it.
IdFileRead ReadIdFile(const std::filesystem::path& file, std::string& id) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read straight after the failed open, before another call can change it. Only ENOENT
    // counts as missing.
    if (fd < 0) return errno == ENOENT ? IdFileRead::missing : IdFileRead::unreadable;
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got < 0) return IdFileRead::unreadable;  // a folder reads as EISDIR here
    // An empty file gives an empty id, which fails IsGoodId below and counts as garbled.
    id.assign(buffer, static_cast<std::size_t>(got));
    if (const std::size_t end = id.find('\n'); end != std::string::npos) id.resize(end);
    while (!id.empty() && (id.back() == '\r' || id.back() == ' '))
        id.pop_back();
    // `id` has been filled even when the result is garbled, so callers may use it only on good.
    return IsGoodId(id) ? IdFileRead::good : IdFileRead::garbled;
}

// The first source with a first line of at least 16 characters wins. Hashing it under two salts
// gives two different halves, together 32 hex digits, the same on each run while the machine id
// stays the same.
std::string DesktopIdentifier() {
    for (const char* source : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        auto machine = ReadFirstLine(source);
        if (machine && machine->size() >= 16)
            return Hex64(SaltedHash("quillrun-device-a", *machine)) +
                   Hex64(SaltedHash("quillrun-device-b", *machine));
    }
    return LoadOrCreateDeviceIdFile(Paths::DataDir() / "device-id");
}

class DesktopDeviceInfo : public DeviceInfo {
  public:
    std::string DeviceUniqueIdentifier() override {
        // An empty id_ means not yet worked out. Keeping the result matters most when the id could
        // not be saved: a second attempt would draw another random one within the same session.
        if (id_.empty()) id_ = DesktopIdentifier();
        return id_;
    }

    DeviceLanguage SystemLanguage() override {
        // The order is the POSIX precedence. The first variable that is set and not empty decides,
        // even if its language turns out to be unknown.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            if (!value || !*value) continue;
            std::string locale(value);
            // The C locale names no language, so it is taken as English before the name is parsed;
            // "C.UTF-8" is caught by its "C." prefix.
            if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
                return DeviceLanguage::english;
            return LanguageFromLocaleName(locale);
        }
        return DeviceLanguage::english;
    }

    std::string SystemTerritory() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The C locale needs no special case here, since TerritoryFromLocaleName gives "" for
            // it.
            if (value && *value) return TerritoryFromLocaleName(value);
        }
        return {};
    }

    LocalDateTime LocalNow() override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. A leap second,
        // reported as 60, is lowered to 59 because LocalDateTime::IsValid accepts no more.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
    }

  private:
    std::string id_;
};

}  // namespace

std::string LoadOrCreateDeviceIdFile(const std::filesystem::path& file) {
    std::string id;
    IdFileRead found = ReadIdFile(file, id);
    if (found == IdFileRead::good) return id;
    if (found == IdFileRead::unreadable) {
        Log::Warning("cannot read the device id in ", file.string(),
                     "; it is left as it is and this session's saved values may not verify next time");
        // Returned without writing, since the file may still hold a good id that a later run can
        // read.
        return RandomHexId();
    }
    std::string fresh = RandomHexId();
    if (found == IdFileRead::missing) {
        Result<bool> created = CreateFileAtomically(file, fresh + "\n");
        // Success with a false value means the file already existed, which is different from an
        // error.
        if (created.Ok() && created.Value()) return fresh;
        if (!created.Ok()) {
            Log::Warning("could not keep the device id (", created.Error(),
                         "); saved values may not verify next time");
            return fresh;
        }
        // Another game made the file first: its id is the device's.
        found = ReadIdFile(file, id);
        if (found == IdFileRead::good) return id;
    }
    Log::Warning("the device id in ", file.string(),
                 " is damaged; a new one replaces it, and values saved under the old one read as missing");
    // The new id is returned whether or not the write succeeds; if it fails, the id lasts only for
    // this session.
    if (Status replaced = ReplaceFileAtomically(file, fresh + "\n"); !replaced.Ok())
        Log::Warning("could not keep the device id (", replaced.Error(),
                     "); saved values may not verify next time");
    return fresh;
}

DeviceInfo& DesktopDeviceInfoInstance() {
    // Built on the first call and shared by later ones, so the id it caches stays the same for the
    // whole run.
    static DesktopDeviceInfo device;
    return device;
}

}  // namespace qr
