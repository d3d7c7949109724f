/*
 * Makes, hashes, compares and reads the keys, ids and codes of profiles. New values start as bytes
 * from the kernel's generator and are written as hex digits or code characters. Typed codes are
 * brought to the same stored form before use, so a plain comparison is enough afterwards.
 */
#include "server/scores/profile_keys.h"

#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace qr::server {

namespace {

constexpr std::string_view kHex = "0123456789abcdef";
// Crockford's base 32: digits and letters without I, L, O and U, so no two read alike.
constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

Status RandomBytes(std::uint8_t* out, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        // The call may give fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from what is filled. With flags 0 it waits until the kernel's generator is
        // ready.
        const ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Status::Failure("the system gave no random numbers");
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

// The buffer limits `digits` to 128. An odd count is rounded up and cut: 5 digits take 3 bytes,
// which give 6 characters, and the last is dropped.
Result<std::string> RandomHex(std::size_t digits) {
    std::array<std::uint8_t, 64> bytes{};
    const std::size_t count = (digits + 1) / 2;
    if (Status status = RandomBytes(bytes.data(), count); !status)
        return Result<std::string>::Failure(status.Error());
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    out.resize(digits);
    return out;
}

// Only lower-case digits pass, the form RandomHex writes.
bool AllHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (kHex.find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace

Result<std::string> NewProfileKey() {
    return RandomHex(kProfileKeyDigits);
}

Result<std::string> NewPublicId() {
    return RandomHex(kPublicIdDigits);
}

Result<std::string> NewInvitationCode() {
    std::array<std::uint8_t, kInvitationCodeLength> bytes{};
    if (Status status = RandomBytes(bytes.data(), bytes.size()); !status)
        return Result<std::string>::Failure(status.Error());
    std::string code;
    // 256 is a multiple of 32, so every character is equally likely.
    for (std::uint8_t b : bytes)
        code += kCodeAlphabet[b % kCodeAlphabet.size()];
    return code;
}

std::string HashProfileKey(std::string_view key) {
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    std::string out;
    for (std::uint8_t b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// The early return reveals only a difference in length, and HashProfileKey always gives 64 digits.
bool SameHash(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return memeql_sec(a.data(), b.data(), a.size()) != 0;
}

bool IsProfileKey(std::string_view text) {
    return AllHex(text, kProfileKeyDigits);
}

std::optional<std::string> ReadInvitationCode(std::string_view typed) {
    if (typed.size() > 32) return std::nullopt;
    std::string code;
    // Upper-casing comes before the look-alike swaps, so "ol4m-9p2x" becomes "014M9P2X". A U is
    // refused, as it is not in the alphabet.
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        if (kCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
        code += c;
    }
    if (code.size() != kInvitationCodeLength) return std::nullopt;
    return code;
}

std::string ShowInvitationCode(std::string_view code) {
    // Other lengths come back unchanged; substr(4) would throw on a text shorter than four.
    if (code.size() != kInvitationCodeLength) return std::string(code);
    return std::string(code.substr(0, 4)) + "-" + std::string(code.substr(4));
}

}  // namespace qr::server
