// The player's persistent key-value store: named integer and string entries in one SQLite file (WAL),
// written inside an open transaction and made durable by an explicit Flush().
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/result.h"

namespace qr {

// Integers and strings are distinct kinds: GetInt of a string entry (and GetString of an integer entry)
// returns the default, as if the key were missing. Integers are stored in 64 bits, so large totals keep
// every digit.
//
// Durability: every Set/Delete goes into a transaction that Flush() commits. A flushed value survives the
// process being killed at any moment; writes after the last Flush() are lost then, and the file always
// opens again. A clean Close() (or destruction) commits pending writes too.
//
// A full disk: a Flush() that fails keeps its writes pending (they still read back) and the next Flush()
// commits them once there is room again. The write-ahead log is folded back into the file and cut to
// nothing every few dozen pages and after a failed commit, so it never holds on to more space than a few
// flushes need.
//
// Damage: a file that is not a usable database is kept as "<name>.corrupt-<n>" and the store starts empty.
// A damaged write-ahead log (a frame whose checksum fails) makes SQLite roll back to the last good commit
// before it; the store says so in the log and keeps a copy of the file and its log as
// "<name>.corrupt-<n>" and "<name>.corrupt-<n>-wal" first.
//
// Size: keys longer than kMaxKeyBytes and values longer than kMaxValueBytes are refused when written and
// read as missing, so a huge value planted in the file costs no copy of it (SQLite itself still reads it
// while it searches past it).
//
// Main thread only. Methods never throw; failures are logged and read as defaults.
class KeyValueStore {
  public:
    static constexpr std::size_t kMaxKeyBytes = 1024;
    // Saved values are a few hundred characters at most (the track's code list); this leaves ample room.
    static constexpr std::size_t kMaxValueBytes = std::size_t{64} * 1024;

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Paths::DataDir() / "save.db".
    static std::filesystem::path DefaultPath();

    // Opens (creating if needed) the store at `path`, closing any store already open. A file that is not a
    // usable database is kept as "<name>.corrupt-<n>" and the store starts empty. A file that cannot be
    // opened at all (no permission, a folder, locked by another process) is an error; the store then stays
    // closed: reads give defaults and writes are dropped.
    Status Open(const std::filesystem::path& path);
    // A store that lives in memory only (tests, or a fallback when the data folder is unusable).
    Status OpenInMemory();
    // Commits pending writes and closes. Safe to call when closed.
    void Close();
    bool IsOpen() const;
    const std::filesystem::path& Path() const;

    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every write so far (the next write opens a new transaction). False, and logged, when the
    // commit failed (a busy or full disk, a file gone read-only): the writes then stay pending, read back
    // as written, and go with the next Flush() that succeeds.
    bool Flush();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qr
