#include "engine/io/kv_store.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/io/log.h"
#include "engine/io/paths.h"

namespace qr {
namespace {

// WAL with synchronous=NORMAL: a commit is written to the WAL file before Flush() returns, so it survives the
// process being killed; only a power cut or OS crash can roll back the last few commits, and even then the
// file stays consistent. FULL would add an fsync to every Flush(), and the game flushes after every saved
// value, some of them during a run, so the stall is not worth it for a save file.
constexpr const char* kSetupSql =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Keys and values are short; anything longer than this is a bug upstream and is refused, not truncated.
constexpr std::size_t kMaxTextBytes = 64u << 20;

// Another process holding the write lock is waited for this long before a write gives up.
constexpr int kBusyTimeoutMs = 1000;

enum StatementId : std::size_t { kGet, kSet, kDelete, kDeleteAll, kBegin, kCommit, kStatementCount };

constexpr std::array<const char*, kStatementCount> kStatementSql = {
    "SELECT value FROM entries WHERE key = ?1",
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM entries",
    "BEGIN IMMEDIATE",
    "COMMIT",
};

bool IsNotADatabase(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets and unbinds a reused statement when the call that used it returns.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // SQLITE_STATIC is safe: the text outlives the step, and the reset above drops the binding.
    // A null pointer would bind SQL NULL, so an empty view binds "".
    int BindText(int index, std::string_view text) {
        if (text.size() > kMaxTextBytes) return SQLITE_TOOBIG;  // leaves the parameter NULL: no row matches
        return sqlite3_bind_text(statement_, index, text.data() ? text.data() : "",
                                 static_cast<int>(text.size()), SQLITE_STATIC);
    }
    int BindInt(int index, std::int64_t value) { return sqlite3_bind_int64(statement_, index, value); }
    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* Get() const { return statement_; }

  private:
    sqlite3_stmt* statement_;
};

enum class OpenOutcome { kOpened, kNotADatabase, kFailed };

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> statements{};
    std::filesystem::path path;

    ~Impl() { Close(); }

    bool IsOpen() const { return db != nullptr; }

    std::string LastError() const { return db ? sqlite3_errmsg(db) : "no database"; }

    void Close() {
        if (!db) return;
        if (!sqlite3_get_autocommit(db)) Commit();
        for (sqlite3_stmt*& statement : statements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    // Opens `file` and prepares everything. On failure the handle is closed again and `error` says why.
    OpenOutcome OpenFile(const std::string& file, std::string& error) {
        int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK)
            code = Setup(file != ":memory:", error);
        else
            error = LastError();
        if (code == SQLITE_OK) return OpenOutcome::kOpened;
        Close();
        return IsNotADatabase(code) ? OpenOutcome::kNotADatabase : OpenOutcome::kFailed;
    }

    int Setup(bool onDisk, std::string& error) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (onDisk && sqlite3_db_readonly(db, "main") == 1) {
            error = "the file is read-only";
            return SQLITE_READONLY;
        }
        // The first statements read the file header, so a file that is not a database fails here.
        if (onDisk) {
            int code = SetJournalModeWal(error);
            if (code != SQLITE_OK) return code;
            code = QuickCheck(error);
            if (code != SQLITE_OK) return code;
        }
        char* message = nullptr;
        int code = sqlite3_exec(db, kSetupSql, nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            error = message ? message : LastError();
            sqlite3_free(message);
            return code;
        }
        for (std::size_t i = 0; i < kStatementCount; ++i) {
            code = sqlite3_prepare_v3(db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i],
                                      nullptr);
            if (code != SQLITE_OK) {
                // The entries table exists with other columns: a database, but not one of ours.
                error = "unexpected layout: " + LastError();
                return SQLITE_NOTADB;
            }
        }
        return SQLITE_OK;
    }

    int SetJournalModeWal(std::string& error) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (!mode || std::string_view(mode) != "wal")
                Log::Warning("save store: WAL mode unavailable, using journal mode ", mode ? mode : "?");
            code = SQLITE_OK;
        } else {
            error = LastError();
        }
        sqlite3_finalize(statement);
        return code;
    }

    int QuickCheck(std::string& error) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (verdict && std::string_view(verdict) == "ok") {
                code = SQLITE_OK;
            } else {
                error = std::string("integrity check failed: ") + (verdict ? verdict : "?");
                code = SQLITE_CORRUPT;
            }
        } else {
            error = LastError();
        }
        sqlite3_finalize(statement);
        return code;
    }

    sqlite3_stmt* Statement(StatementId id) { return statements[id]; }

    bool EnsureTransaction() {
        if (!sqlite3_get_autocommit(db)) return true;
        StatementUse begin(Statement(kBegin));
        if (begin.Step() == SQLITE_DONE) return true;
        Log::Error("save store: cannot begin a write: ", LastError());
        return false;
    }

    bool Commit() {
        if (sqlite3_get_autocommit(db)) return true;
        StatementUse commit(Statement(kCommit));
        if (commit.Step() == SQLITE_DONE) return true;
        Log::Error(
            "save store: flush failed: ", LastError(),
            sqlite3_get_autocommit(db) ? " (pending writes were rolled back)" : " (writes kept pending)");
        return false;
    }

    void RunWrite(StatementUse& use, std::string_view key) {
        if (use.Step() != SQLITE_DONE)
            Log::Error("save store: write of \"", key.substr(0, 64), "\" failed: ", LastError());
    }
};

namespace {

// "<name>.corrupt-<n>" with the first n not taken, so earlier kept files are never overwritten.
std::filesystem::path AsideName(const std::filesystem::path& path) {
    std::error_code error;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = path;
        candidate += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(candidate, error) || n >= 100000) return candidate;
    }
}

// True for a non-empty file that does not start with SQLite's magic string. Checked before SQLite sees the
// file: SQLite would delete a "-wal" file it cannot use when it closes, and the moved-aside copy should
// keep everything that was there.
bool PlainlyNotADatabase(const std::filesystem::path& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating NUL
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char header[sizeof kMagic] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return got > 0 && std::memcmp(header, kMagic, got) != 0;
}

bool MoveAside(const std::filesystem::path& path, std::filesystem::path& aside) {
    aside = AsideName(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::Error("save store: cannot move ", path.string(), " aside: ", error.message());
        return false;
    }
    // A stale WAL beside a fresh file would be replayed into it, so the side files go with the main file.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path;
        side += suffix;
        if (!std::filesystem::exists(side, error)) continue;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, error);
        if (!error) continue;
        Log::Warning("save store: cannot move ", side.string(), " aside (", error.message(),
                     "); removing it");
        std::filesystem::remove(side, error);
    }
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

std::filesystem::path KeyValueStore::DefaultPath() {
    return Paths::DataDir() / "save.db";
}

Status KeyValueStore::Open(const std::filesystem::path& path) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->Close();
    impl_->path.clear();
    std::string error = "not an SQLite file";
    OpenOutcome outcome =
        PlainlyNotADatabase(path) ? OpenOutcome::kNotADatabase : impl_->OpenFile(path.string(), error);
    if (outcome == OpenOutcome::kNotADatabase) {
        std::filesystem::path aside;
        Log::Error("save store: ", path.string(), " is not a usable save file (", error, ")");
        if (!MoveAside(path, aside))
            return Status::Failure("unusable save file " + path.string() + ": " + error);
        Log::Error("save store: kept the old file as ", aside.string(), " and started an empty save");
        outcome = impl_->OpenFile(path.string(), error);
    }
    if (outcome != OpenOutcome::kOpened) {
        Log::Error("save store: cannot open ", path.string(), ": ", error);
        return Status::Failure("cannot open " + path.string() + ": " + error);
    }
    impl_->path = path;
    return {};
}

Status KeyValueStore::OpenInMemory() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->Close();
    impl_->path.clear();
    std::string error;
    if (impl_->OpenFile(":memory:", error) != OpenOutcome::kOpened)
        return Status::Failure("cannot open an in-memory store: " + error);
    return {};
}

void KeyValueStore::Close() {
    if (impl_) impl_->Close();
}

bool KeyValueStore::IsOpen() const {
    return impl_ && impl_->IsOpen();
}

const std::filesystem::path& KeyValueStore::Path() const {
    static const std::filesystem::path none;
    return impl_ ? impl_->path : none;
}

std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
    if (!IsOpen()) return fallback;
    StatementUse get(impl_->Statement(kGet));
    get.BindText(1, key);
    if (get.Step() != SQLITE_ROW || sqlite3_column_type(get.Get(), 0) != SQLITE_INTEGER) return fallback;
    return sqlite3_column_int64(get.Get(), 0);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    if (!IsOpen()) return std::string(fallback);
    StatementUse get(impl_->Statement(kGet));
    get.BindText(1, key);
    if (get.Step() != SQLITE_ROW || sqlite3_column_type(get.Get(), 0) != SQLITE_TEXT)
        return std::string(fallback);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get.Get(), 0));
    int size = sqlite3_column_bytes(get.Get(), 0);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!IsOpen()) return false;
    StatementUse get(impl_->Statement(kGet));
    get.BindText(1, key);
    return get.Step() == SQLITE_ROW;
}

void KeyValueStore::SetInt(std::string_view key, std::int64_t value) {
    if (!IsOpen() || !impl_->EnsureTransaction()) return;
    StatementUse set(impl_->Statement(kSet));
    set.BindText(1, key);
    set.BindInt(2, value);
    impl_->RunWrite(set, key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (value.size() > kMaxTextBytes) {
        Log::Error("save store: value of \"", key.substr(0, 64), "\" is too long, write dropped");
        return;
    }
    if (!IsOpen() || !impl_->EnsureTransaction()) return;
    StatementUse set(impl_->Statement(kSet));
    set.BindText(1, key);
    set.BindText(2, value);
    impl_->RunWrite(set, key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (!IsOpen() || !impl_->EnsureTransaction()) return;
    StatementUse remove(impl_->Statement(kDelete));
    remove.BindText(1, key);
    impl_->RunWrite(remove, key);
}

void KeyValueStore::DeleteAll() {
    if (!IsOpen() || !impl_->EnsureTransaction()) return;
    StatementUse removeAll(impl_->Statement(kDeleteAll));
    impl_->RunWrite(removeAll, "*");
}

bool KeyValueStore::Flush() {
    if (!IsOpen()) return false;
    return impl_->Commit();
}

}  // namespace qr
