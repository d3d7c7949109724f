// SaveLoadData: how the game keeps a value in the key-value store. Each value is written twice, in plain
// text under its key and scrambled under the key + "mh"; a value whose scrambled copy does not decode to the
// plain copy reads as missing (empty), which catches hand-edited preference files and files copied from
// another device.
//
// Values made only of the scrambler's 67 characters keep the original format. A value holding any other
// character (a space, a line feed, a letter with an accent) is escaped to that alphabet before scrambling
// and its scrambled copy starts with kEscapedMarker, a character no scrambler output contains, so it
// survives a restart while older values read exactly as before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

class KeyValueStore;

class SaveLoadData {
  public:
    // The scrambler's alphabet: 67 characters, each once.
    static constexpr std::string_view banKyTu =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    static constexpr int kAlphabetSize = 67;
    static_assert(banKyTu.size() == kAlphabetSize);
    // The built-in key used until LoadDataSave sets the device's key.
    static constexpr std::string_view kBuiltInKey = "Qr7Lw2";
    // Characters of the device identifier that form the key.
    static constexpr std::size_t kKeyLength = 5;
    // Opens the scrambled copy of an escaped value; not in banKyTu.
    static constexpr char kEscapedMarker = '~';
    // Opens an escaped byte ("/" + two upper-case hex digits) inside an escaped value.
    static constexpr char kEscapeByte = '/';

    // The scrambling key. Replaced at start-up by the device's key (UseDeviceKey).
    static inline std::string khoaBiMat{kBuiltInKey};
    // The store values go to; null reads as empty and drops writes. Set by the app (and tests).
    static inline KeyValueStore* store = nullptr;

    // khoaBiMat = the first five characters of the device identifier; an identifier with fewer is padded
    // with the built-in key's characters so the key never goes short.
    static void UseDeviceKey(std::string_view deviceIdentifier);
    static std::string KeyFromDeviceIdentifier(std::string_view deviceIdentifier);
    static void RestoreInitialKey() { khoaBiMat = std::string(kBuiltInKey); }

    // Stores data under varName and, if MaHoa, its scrambled copy under varName + "mh"; then flushes.
    static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
    // The plain value when its scrambled copy agrees (always, if !MaHoa); empty when missing or tampered.
    static std::string LoadData(std::string_view varName, bool MaHoa);
    // Deletes varName and varName + "mh"; flushes.
    static void DeleteVar(std::string_view varName);

    // Writes made while a Transaction lives are committed together when the outermost one ends: a value
    // that must change with others (the coins and the best score at the end of a run) is never saved alone,
    // whenever the process is killed. Without one, every write is committed at once.
    class Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // Plain integer entries (no scrambled copy).
    static std::int64_t GetPlainInt(std::string_view varName, std::int64_t fallback);
    static void SetPlainInt(std::string_view varName, std::int64_t value);
    // Commits the writes so far, unless a Transaction is open (it commits when it ends).
    static void Flush();
    // Commits asked of the store so far (tests count them: a change saved together is one commit).
    static std::uint64_t CommitCount() { return commits_; }

    // ---- The codec ----
    // Alphabet index of c, or −1.
    static int IndexInAlphabet(char c);
    // Key shifts for a text of chuoi's length.
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    // The scrambled copy the store keeps for data (escaped form when data leaves the alphabet).
    static std::string ScrambledCopy(std::string_view data, std::string_view khoa);
    // The plain text a scrambled copy stands for; nullopt when it is malformed.
    static std::optional<std::string> UnscrambleCopy(std::string_view scrambled, std::string_view khoa);
    static bool FitsAlphabet(std::string_view text);
    static std::string EscapeToAlphabet(std::string_view text);
    static std::optional<std::string> UnescapeFromAlphabet(std::string_view text);

  private:
    static void FlushUnlessInTransaction();
    static inline int transactionDepth_ = 0;
    static inline std::uint64_t commits_ = 0;
};

}  // namespace qr
