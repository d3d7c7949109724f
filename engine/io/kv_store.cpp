#include "engine/io/kv_store.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "engine/io/wal_scan.h"

namespace qr {
namespace {

// WAL with synchronous=NORMAL: a commit is written to the WAL file before Flush() returns, so it survives the
// process being killed; only a power cut or OS crash can roll back the last few commits, and even then the
// file stays consistent. FULL would add an fsync to every Flush(), and the game flushes after every saved
// value, some of them during a run, so the stall is not worth it for a save file.
constexpr const char* kSetupSql =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

constexpr std::size_t kMaxKeyBytes = KeyValueStore::kMaxKeyBytes;
constexpr std::size_t kMaxValueBytes = KeyValueStore::kMaxValueBytes;
// SQLite refuses to build a string longer than this, so reading a planted huge value fails at once instead
// of copying it. It covers the longest key and value the store writes, with room for the record around them.
constexpr int kSqliteLengthLimit = static_cast<int>(kMaxKeyBytes + kMaxValueBytes + 1024);

// Once a commit leaves the write-ahead log at this many pages (4 KiB each) it is folded back into the file
// and cut to nothing. SQLite's own automatic checkpoint waits for 1000 pages and never shrinks the file,
// which on a nearly full disk is room the save does not have. A flush of one value writes one or two pages.
constexpr int kCheckpointPages = 64;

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
        Reset();
        sqlite3_clear_bindings(statement_);
    }
    // A statement that failed holds SQLite's pager in its error state until it is reset: nothing else on
    // the connection (a rollback, a checkpoint) gets through before that.
    void Reset() { sqlite3_reset(statement_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // SQLITE_STATIC is safe: the text outlives the step, and the reset above drops the binding.
    // A null pointer would bind SQL NULL, so an empty view binds "". Callers check the length first.
    int BindText(int index, std::string_view text) {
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

// What a read of one key found. Values past the size limit read as missing.
enum class Found { kNothing, kTooLong, kValue };

Found StepToValue(StatementUse& get) {
    const int code = get.Step();
    if ((code & 0xff) == SQLITE_TOOBIG) return Found::kTooLong;
    if (code != SQLITE_ROW) return Found::kNothing;
    if (static_cast<std::size_t>(sqlite3_column_bytes(get.Get(), 0)) > kMaxValueBytes) return Found::kTooLong;
    return Found::kValue;
}

void WarnTooLong(std::string_view key) {
    Log::Warning("save store: the value of \"", key.substr(0, 64), "\" is longer than ",
                 kMaxValueBytes / 1024, " KiB and reads as missing");
}

// A write as the store remembers it until a commit has made it durable: a value of either kind, or none for
// a deleted key.
using StoredValue = std::variant<std::int64_t, std::string>;

// The writes since the last commit that went through. A commit that fails (a full disk) rolls the
// transaction back; these are then replayed into the next one, so they are not lost and keep reading back.
struct PendingWrites {
    bool deleteAllFirst = false;
    std::map<std::string, std::optional<StoredValue>, std::less<>> entries;  // nullopt: deleted

    bool Empty() const { return !deleteAllFirst && entries.empty(); }
    void Clear() {
        deleteAllFirst = false;
        entries.clear();
    }
    void Record(std::string_view key, std::optional<StoredValue> value) {
        auto found = entries.find(key);
        if (found != entries.end())
            found->second = std::move(value);
        else
            entries.emplace(std::string(key), std::move(value));
    }
    void RecordDeleteAll() {
        entries.clear();
        deleteAllFirst = true;
    }
    // The pending state of `key`: nullptr when the writes say nothing about it; else its value, or a
    // pointer to an empty optional when it is deleted.
    const std::optional<StoredValue>* Find(std::string_view key) const {
        static const std::optional<StoredValue> deleted;
        auto found = entries.find(key);
        if (found != entries.end()) return &found->second;
        return deleteAllFirst ? &deleted : nullptr;
    }
};

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> statements{};
    std::filesystem::path path;
    PendingWrites pending;
    int walPages = 0;  // pages in the write-ahead log after the last commit (SQLite's WAL hook)

    ~Impl() { Close(); }

    bool IsOpen() const { return db != nullptr; }
    bool InTransaction() const { return db && !sqlite3_get_autocommit(db); }

    std::string LastError() const { return db ? sqlite3_errmsg(db) : "no database"; }

    void Close() {
        if (!db) return;
        if ((InTransaction() || !pending.Empty()) && !Commit())
            Log::Error("save store: closed with writes that could not be saved");
        pending.Clear();
        walPages = 0;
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
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kSqliteLengthLimit);
        // Replaces SQLite's automatic checkpoint: the store checkpoints itself (see kCheckpointPages).
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<Impl*>(self)->walPages = pages;
                return SQLITE_OK;
            },
            this);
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
        // A log left by a process that was killed is folded in now, while nothing else is going on.
        if (onDisk) Checkpoint();
        return SQLITE_OK;
    }

    // Folds the write-ahead log back into the file and cuts it to nothing, which gives its space back.
    bool Checkpoint() {
        const int code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (code == SQLITE_OK) {
            walPages = 0;
            return true;
        }
        Log::Warning("save store: could not fold the write-ahead log into the file: ", LastError());
        return false;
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

    // One write: remembered until a commit makes it durable, and applied to the open transaction (a new
    // transaction starts by replaying everything remembered, this write included).
    void Write(std::string_view key, const std::optional<StoredValue>& value) {
        pending.Record(key, value);
        if (InTransaction())
            Apply(key, value);
        else
            BeginAndReplay();
    }

    void WriteDeleteAll() {
        pending.RecordDeleteAll();
        if (InTransaction())
            ApplyDeleteAll();
        else
            BeginAndReplay();
    }

    bool BeginAndReplay() {
        StatementUse begin(Statement(kBegin));
        if (begin.Step() != SQLITE_DONE) {
            Log::Error("save store: cannot begin a write: ", LastError());
            return false;
        }
        bool ok = !pending.deleteAllFirst || ApplyDeleteAll();
        for (auto entry = pending.entries.begin(); ok && entry != pending.entries.end(); ++entry)
            ok = Apply(entry->first, entry->second);
        return ok;
    }

    bool Apply(std::string_view key, const std::optional<StoredValue>& value) {
        if (!value) {
            StatementUse remove(Statement(kDelete));
            remove.BindText(1, key);
            return Finish(remove, key);
        }
        StatementUse set(Statement(kSet));
        set.BindText(1, key);
        if (const auto* number = std::get_if<std::int64_t>(&*value))
            set.BindInt(2, *number);
        else
            set.BindText(2, std::get<std::string>(*value));
        return Finish(set, key);
    }

    bool ApplyDeleteAll() {
        StatementUse removeAll(Statement(kDeleteAll));
        return Finish(removeAll, "*");
    }

    // A write SQLite refused leaves the transaction without it, so the transaction is dropped: everything
    // is still remembered and the next write or Flush() replays it whole.
    bool Finish(StatementUse& use, std::string_view key) {
        if (use.Step() == SQLITE_DONE) return true;
        Log::Error("save store: write of \"", key.substr(0, 64), "\" failed: ", LastError());
        use.Reset();
        if (InTransaction()) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    bool Commit() {
        if (!InTransaction()) {
            if (pending.Empty()) return true;
            if (!BeginAndReplay()) return false;  // replay failed: logged, still remembered
        }
        StatementUse commit(Statement(kCommit));
        if (commit.Step() == SQLITE_DONE) {
            pending.Clear();
            if (walPages >= kCheckpointPages) Checkpoint();
            return true;
        }
        const int code = sqlite3_errcode(db) & 0xff;
        Log::Error("save store: flush failed: ", LastError(), " (the writes are kept for the next flush)");
        commit.Reset();
        if (code == SQLITE_BUSY) return false;  // another process writes; the transaction waits as it is
        // Anything else (a full disk above all): drop the transaction, give the log's space back and start
        // the writes again, so they read back and the next Flush() can commit them.
        if (InTransaction()) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Checkpoint();
        BeginAndReplay();
        return false;
    }

    // Reads see the writes remembered even while no transaction holds them (a replay that failed).
    const std::optional<StoredValue>* PendingOutsideTransaction(std::string_view key) const {
        return InTransaction() || pending.Empty() ? nullptr : pending.Find(key);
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

// Before SQLite recovers a write-ahead log (and silently stops at its first bad frame), a damaged one is
// reported and a copy of the file and its log is kept: what the bad frame held may still be pieced together.
void KeepDamagedLogAside(const std::filesystem::path& path) {
    std::filesystem::path wal = path;
    wal += "-wal";
    const WalScan scan = ScanWal(wal);
    if (!scan.damaged) return;
    const std::filesystem::path aside = AsideName(path);
    std::filesystem::path walAside = aside;
    walAside += "-wal";
    std::error_code error;
    std::filesystem::copy_file(path, aside, error);
    if (!error) std::filesystem::copy_file(wal, walAside, error);
    Log::Error("save store: the write-ahead log of ", path.string(), " is damaged: ", scan.detail,
               ". The save opens as it was at its last good flush.");
    if (error)
        Log::Error("save store: could not keep a copy of the damaged save (", error.message(), ")");
    else
        Log::Error("save store: kept a copy of the damaged save as ", aside.string(), " and ",
                   walAside.string());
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
    KeepDamagedLogAside(path);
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
    if (!IsOpen() || key.size() > kMaxKeyBytes) return fallback;
    if (const auto* pending = impl_->PendingOutsideTransaction(key)) {
        const auto* number = *pending ? std::get_if<std::int64_t>(&**pending) : nullptr;
        return number ? *number : fallback;
    }
    StatementUse get(impl_->Statement(kGet));
    get.BindText(1, key);
    const Found found = StepToValue(get);
    if (found == Found::kTooLong) WarnTooLong(key);
    if (found != Found::kValue || sqlite3_column_type(get.Get(), 0) != SQLITE_INTEGER) return fallback;
    return sqlite3_column_int64(get.Get(), 0);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    if (!IsOpen() || key.size() > kMaxKeyBytes) return std::string(fallback);
    if (const auto* pending = impl_->PendingOutsideTransaction(key)) {
        const auto* text = *pending ? std::get_if<std::string>(&**pending) : nullptr;
        return text ? *text : std::string(fallback);
    }
    StatementUse get(impl_->Statement(kGet));
    get.BindText(1, key);
    const Found found = StepToValue(get);
    if (found == Found::kTooLong) WarnTooLong(key);
    if (found != Found::kValue || sqlite3_column_type(get.Get(), 0) != SQLITE_TEXT)
        return std::string(fallback);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get.Get(), 0));
    int size = sqlite3_column_bytes(get.Get(), 0);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!IsOpen() || key.size() > kMaxKeyBytes) return false;
    if (const auto* pending = impl_->PendingOutsideTransaction(key)) return pending->has_value();
    StatementUse get(impl_->Statement(kGet));
    get.BindText(1, key);
    return StepToValue(get) == Found::kValue;
}

namespace {

bool KeyFits(std::string_view key) {
    if (key.size() <= kMaxKeyBytes) return true;
    Log::Error("save store: a key of ", key.size(), " bytes (\"", key.substr(0, 64),
               "...\") is too long; write dropped");
    return false;
}

}  // namespace

void KeyValueStore::SetInt(std::string_view key, std::int64_t value) {
    if (!IsOpen() || !KeyFits(key)) return;
    impl_->Write(key, StoredValue(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!IsOpen() || !KeyFits(key)) return;
    if (value.size() > kMaxValueBytes) {
        Log::Error("save store: the value of \"", key.substr(0, 64), "\" is longer than ",
                   kMaxValueBytes / 1024, " KiB; write dropped");
        return;
    }
    impl_->Write(key, StoredValue(std::string(value)));
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (!IsOpen() || key.size() > kMaxKeyBytes) return;  // such a key is never stored
    impl_->Write(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    if (!IsOpen()) return;
    impl_->WriteDeleteAll();
}

bool KeyValueStore::Flush() {
    if (!IsOpen()) return false;
    return impl_->Commit();
}

}  // namespace qr
