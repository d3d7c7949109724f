// The scrambled key-value storage of saved values and its codec.
#include "game/state/save_load_data.h"

#include <array>

#include "engine/io/kv_store.h"

namespace qr {

namespace {

constexpr std::string_view kScrambledSuffix = "mh";

// Reverse table of banKyTu, built at compile time: character to position, or -1 outside the
// alphabet. The index goes through unsigned char because a plain char may be negative.
constexpr std::array<signed char, 256> BuildAlphabetIndex() {
    std::array<signed char, 256> index{};
    for (auto& entry : index)
        entry = -1;
    for (int i = 0; i < SaveLoadData::kAlphabetSize; ++i)
        index[static_cast<unsigned char>(SaveLoadData::banKyTu[static_cast<std::size_t>(i)])] =
            static_cast<signed char>(i);
    return index;
}
constexpr std::array<signed char, 256> kAlphabetIndex = BuildAlphabetIndex();

// The scrambled copy lives beside the plain value under its own name: "coin" has its copy in
// "coinmh".
std::string ScrambledKey(std::string_view varName) {
    std::string key(varName);
    key += kScrambledSuffix;
    return key;
}

// Takes upper-case digits only, the form EscapeToAlphabet writes; anything else gives -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int SaveLoadData::IndexInAlphabet(char c) {
    return kAlphabetIndex[static_cast<unsigned char>(c)];
}

// The identifier is cut to kKeyLength, and a shorter one is filled up from the start of
// kBuiltInKey, repeated as needed. The same identifier therefore gives the same key at every
// start.
std::string SaveLoadData::KeyFromDeviceIdentifier(std::string_view deviceIdentifier) {
    std::string key(deviceIdentifier.substr(0, kKeyLength));
    for (std::size_t i = 0; key.size() < kKeyLength; ++i)
        key += kBuiltInKey[i % kBuiltInKey.size()];
    return key;
}

// Has to run before scrambled values are loaded or saved: a copy made under a different key
// normally no longer decodes to its plain value, and LoadData then returns an empty string.
void SaveLoadData::UseDeviceKey(std::string_view deviceIdentifier) {
    khoaBiMat = KeyFromDeviceIdentifier(deviceIdentifier);
}

// Gives one shift for each position of chuoi, of which only the length matters. For 7 characters
// and a key of 3, the key is laid twice whole (7 / 3) and then its first character once (7 % 3).
std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const std::size_t n = chuoi.size();
    std::vector<int> shifts(n, 0);
    if (khoa.empty()) return shifts;  // no key: no shift (a repeat of nothing would divide by zero)
    // The key stretched to n characters: cut when longer, repeated whole and then in part when shorter.
    std::string stretched;
    stretched.reserve(n);
    if (khoa.size() >= n) {
        stretched.assign(khoa.substr(0, n));
    } else {
        for (std::size_t r = 0; r < n / khoa.size(); ++r)
            stretched += khoa;
        stretched += khoa.substr(0, n % khoa.size());
    }
    // Key characters outside the alphabet add nothing, so later shifts move forward; the tail stays 0.
    std::size_t next = 0;
    for (char c : stretched) {
        int j = IndexInAlphabet(c);
        if (j >= 0) shifts[next++] = j;
    }
    return shifts;
}

// Each character moves forward by its shift and wraps at the end: in an alphabet of 10, position 5
// with shift 7 lands on 2. Characters outside the alphabet are dropped, so ScrambledCopy escapes
// such text beforehand.
std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    const std::vector<int> shifts = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (std::size_t i = 0; i < banro.size(); ++i) {
        int j = IndexInAlphabet(banro[i]);
        if (j >= 0) out += banKyTu[static_cast<std::size_t>((shifts[i] + j) % kAlphabetSize)];
    }
    return out;
}

// Undoes MaHoaVigenere with the same key. The shifts go by position, so this relies on the
// scrambled text being as long as the original, which holds when every original character was in
// the alphabet.
std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    const std::vector<int> shifts = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (std::size_t i = 0; i < banma.size(); ++i) {
        int j = IndexInAlphabet(banma[i]);
        if (j < 0) continue;
        int m = j - shifts[i];
        // Wraps back below zero: in an alphabet of 10, position 2 with shift 7 gives -5, then 5.
        if (m < 0) m += kAlphabetSize;
        out += banKyTu[static_cast<std::size_t>(m)];
    }
    return out;
}

bool SaveLoadData::FitsAlphabet(std::string_view text) {
    for (char c : text)
        if (IndexInAlphabet(c) < 0) return false;
    return true;
}

// A byte outside the alphabet becomes kEscapeByte and two hex digits, so a newline ends in "0A".
// The escape byte is itself escaped, which keeps decoding unambiguous. It and the digits must be
// in the alphabet, or MaHoaVigenere would drop them.
std::string SaveLoadData::EscapeToAlphabet(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c != kEscapeByte && IndexInAlphabet(c) >= 0) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += kEscapeByte;
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

std::optional<std::string> SaveLoadData::UnescapeFromAlphabet(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscapeByte) {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text; an escape cut off at the end fails the whole
        // decoding.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexValue(text[i + 1]);
        int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>((hi << 4) | lo);
        i += 2;
    }
    return out;
}

// The marker goes in front unscrambled, so UnscrambleCopy can tell the two forms apart before
// decoding. That needs a marker outside the alphabet, since an ordinary copy could otherwise begin
// with it.
std::string SaveLoadData::ScrambledCopy(std::string_view data, std::string_view khoa) {
    if (FitsAlphabet(data)) return MaHoaVigenere(data, khoa);
    std::string out(1, kEscapedMarker);
    out += MaHoaVigenere(EscapeToAlphabet(data), khoa);
    return out;
}

std::optional<std::string> SaveLoadData::UnscrambleCopy(std::string_view scrambled, std::string_view khoa) {
    if (!scrambled.empty() && scrambled.front() == kEscapedMarker)
        return UnescapeFromAlphabet(GiaiMaVigenere(scrambled.substr(1), khoa));
    return GiaiMaVigenere(scrambled, khoa);
}

// Use the same MaHoa for a name when saving and loading: a save without it leaves the earlier
// scrambled copy in place, which then disagrees with the new plain value.
void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
    if (!store) return;
    store->SetString(varName, data);
    if (MaHoa) store->SetString(ScrambledKey(varName), ScrambledCopy(data, khoaBiMat));
    FlushUnlessInTransaction();
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
    if (!store) return {};
    std::string plain = store->GetString(varName);
    if (!MaHoa) return plain;
    const std::string scrambled = store->GetString(ScrambledKey(varName));
    // A missing half counts as no value, so with MaHoa a saved empty string and an absent one look
    // alike to the caller.
    if (plain.empty() || scrambled.empty()) return {};
    const std::optional<std::string> decoded = UnscrambleCopy(scrambled, khoaBiMat);
    // The plain value is what gets returned; the decoded copy only has to confirm it.
    if (decoded && *decoded == plain) return plain;
    return {};
}

void SaveLoadData::DeleteVar(std::string_view varName) {
    if (!store) return;
    store->DeleteKey(varName);
    store->DeleteKey(ScrambledKey(varName));
    FlushUnlessInTransaction();
}

std::int64_t SaveLoadData::GetPlainInt(std::string_view varName, std::int64_t fallback) {
    return store ? store->GetInt(varName, fallback) : fallback;
}

// Does not flush, unlike SaveData: the change waits for a later Flush or the end of a transaction.
void SaveLoadData::SetPlainInt(std::string_view varName, std::int64_t value) {
    if (store) store->SetInt(varName, value);
}

void SaveLoadData::Flush() {
    FlushUnlessInTransaction();
}

// Every commit of this class passes through here, so an open transaction holds them all back and
// commits_ counts the flushes really made.
void SaveLoadData::FlushUnlessInTransaction() {
    if (!store || transactionDepth_ > 0) return;
    store->Flush();
    ++commits_;
}

SaveLoadData::Transaction::Transaction() {
    ++transactionDepth_;
}

SaveLoadData::Transaction::~Transaction() {
    // The depth drops before the call, which would otherwise still see an open transaction. With
    // nested transactions only the outermost, going from 1 to 0, commits.
    if (--transactionDepth_ == 0) FlushUnlessInTransaction();
}

}  // namespace qr
