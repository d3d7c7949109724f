// The player's persistent key-value store: named integer and string entries in one SQLite file (WAL),
// written inside an open transaction and made durable by an explicit Flush().
#pragma once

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
// Main thread only. Methods never throw; failures are logged and read as defaults.
class KeyValueStore {
  public:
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
    // commit failed: if the database was only busy the writes stay pending for the next Flush(), otherwise
    // SQLite has rolled them back.
    bool Flush();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qr
