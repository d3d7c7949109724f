/*
 * Stores scores in one SQLite file, with a dedicated connection for batches of posts and pooled
 * connections for the reads and for RunTransaction. Opening the store brings the schema up to date
 * on the writer connection before the store is handed out, so borrowed connections find their
 * tables in place. A read borrows a connection through a Lease, takes a cached statement from it,
 * binds, steps, copies the columns out and resets the statement; the Lease then puts the
 * connection back. The pool is guarded by a mutex, while writers on different connections are kept
 * apart by SQLite's own write lock.
 */
#include "server/scores/sqlite_score_store.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <unordered_map>

#include "server/scores/schema.h"

namespace qr::server {

// One SQLite connection with its prepared statements, used by one thread at a time.
class SqliteScoreStore::Connection {
  public:
    static Result<std::unique_ptr<Connection>> Open(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        // The handle is wrapped before the result is checked because SQLite usually supplies one
        // even when opening fails: it carries the error message and still has to be closed.
        auto connection = std::unique_ptr<Connection>(new Connection(db));
        if (rc != SQLITE_OK) {
            return Result<std::unique_ptr<Connection>>::Failure("cannot open " + file.string() + ": " +
                                                                connection->LastError());
        }
        // Another process or connection holding the write lock is waited for, not reported as failure.
        sqlite3_busy_timeout(db, 5000);
        // The synchronous setting belongs to the connection rather than the file, so it has to be
        // set again on each new connection, pooled ones included.
        for (std::string_view pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            if (Status status = connection->Exec(pragma); !status) {
                return Result<std::unique_ptr<Connection>>::Failure(status.Error());
            }
        }
        return connection;
    }

    ~Connection() {
        // Statements are finalized before the close, since sqlite3_close refuses a connection that
        // still has prepared statements and would leave it open.
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    // The handle is null when SQLite could not allocate it at all, so there is no connection to
    // ask for a message.
    std::string LastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
    // SQLite keeps the count of the latest INSERT, UPDATE or DELETE on the connection, so it must
    // be read before another write runs there.
    std::int64_t Changes() const { return sqlite3_changes(db_); }

    Status Exec(std::string_view sql) {
        char* message = nullptr;
        // sqlite3_exec needs a terminating zero, which a string_view does not promise, hence the
        // copy.
        const std::string text(sql);
        if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The message is copied before it is released; it is SQLite's memory and has to go
            // back through sqlite3_free.
            std::string error = message ? message : LastError();
            sqlite3_free(message);
            return Status::Failure(error);
        }
        return {};
    }

    // The cached statement for `sql`, reset and with its bindings cleared; null with LastError() on failure.
    sqlite3_stmt* Statement(std::string_view sql) {
        // The lookup compares pointers, not characters. A text passed here must therefore keep its
        // address and content for as long as the connection lives, as a constant or a literal
        // does; a reused buffer could fetch the statement of an earlier text.
        auto found = statements_.find(sql.data());
        if (found != statements_.end()) {
            sqlite3_reset(found->second);
            sqlite3_clear_bindings(found->second);
            return found->second;
        }
        // The shared statements number their parameters $1, $2 ...; SQLite's numbered form is ?1, ?2 ...
        std::string text(sql);
        // "LIMIT $2" becomes "LIMIT ?2". Each dollar sign is replaced, wherever it stands, so a
        // shared statement cannot use one for anything but a parameter.
        for (char& c : text) {
            if (c == '$') c = '?';
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            return nullptr;
        }
        // The key is the caller's address, not that of the local copy, which is gone after the
        // return. A failed prepare is not cached, so the next call tries again.
        statements_.emplace(sql.data(), statement);
        return statement;
    }

  private:
    explicit Connection(sqlite3* db) : db_(db) {}

    sqlite3* db_;
    // Keyed by the address of the statement text: every statement is one of the constants in schema.cpp.
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// Ties a borrowed connection to a scope. A statement pointer obtained from it must not be used
// after the lease ends, because another thread may then hold the connection.
struct SqliteScoreStore::Lease {
    SqliteScoreStore* store;
    std::unique_ptr<Connection> connection;

    Lease(SqliteScoreStore* s, std::unique_ptr<Connection> c) : store(s), connection(std::move(c)) {}
    Lease(Lease&&) = default;
    ~Lease() {
        // A lease that has been moved from holds null and returns nothing, so the connection goes
        // back to the pool once.
        if (connection) store->Return(std::move(connection));
    }
};

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the text may disappear before the statement is
// stepped. Parameter indexes start at 1.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text is fetched before its size, so the byte count is that of the converted text. The copy
// is needed because SQLite's pointer lasts only until the next step or reset.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Written against the connection's interface; a template only because Connection is private to the store.
Status ApplyMigrations(auto& connection) {
    if (Status status = connection.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER "
                                        "PRIMARY KEY, applied_at BIGINT NOT NULL)");
        !status) {
        return status;
    }
    // Each migration has its own transaction. If the third fails, the first two stay recorded, and
    // the next start skips them and resumes at the third.
    for (const Migration& migration : ScoreMigrations()) {
        // BEGIN IMMEDIATE takes the write lock first, so two processes starting together apply each
        // migration once.
        if (Status status = connection.Exec("BEGIN IMMEDIATE"); !status) return status;
        sqlite3_stmt* check = connection.Statement("SELECT 1 FROM schema_migrations WHERE number = $1");
        if (!check) {
            // The message is taken before the ROLLBACK, which would replace it with its own
            // outcome.
            const std::string error = connection.LastError();
            (void)connection.Exec("ROLLBACK");
            return Status::Failure(error);
        }
        sqlite3_bind_int(check, 1, migration.number);
        const bool applied = sqlite3_step(check) == SQLITE_ROW;
        // Ends the read before the migration's statements run; SQLite refuses some schema changes,
        // such as dropping a table, while a SELECT is still active.
        sqlite3_reset(check);
        if (applied) {
            (void)connection.Exec("COMMIT");
            continue;
        }
        for (std::string_view statement : SplitStatements(migration.sql)) {
            if (Status status = connection.Exec(statement); !status) {
                (void)connection.Exec("ROLLBACK");
                return Status::Failure("migration " + std::to_string(migration.number) + ": " +
                                       status.Error());
            }
        }
        // The number is recorded in the same transaction as the changes, so a migration cannot be
        // applied without being recorded, or the reverse.
        const std::string record = "INSERT INTO schema_migrations (number, applied_at) VALUES (" +
                                   std::to_string(migration.number) +
                                   ", CAST(strftime('%s','now') AS INTEGER))";
        if (Status status = connection.Exec(record); !status) {
            (void)connection.Exec("ROLLBACK");
            return status;
        }
        if (Status status = connection.Exec("COMMIT"); !status) return status;
    }
    return {};
}

}  // namespace

SqliteScoreStore::SqliteScoreStore(std::filesystem::path file) : file_(std::move(file)) {}
// Defined here because destroying the connections needs the complete Connection type, which the
// header only declares.
SqliteScoreStore::~SqliteScoreStore() = default;

Result<std::unique_ptr<SqliteScoreStore>> SqliteScoreStore::Open(const std::filesystem::path& file) {
    using R = Result<std::unique_ptr<SqliteScoreStore>>;
    if (file.empty()) return R::Failure("no database file given");
    // A bare file name has no parent folder, so there is nothing to create.
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) return R::Failure("cannot create " + file.parent_path().string() + ": " + error.message());
    }
    auto store = std::unique_ptr<SqliteScoreStore>(new SqliteScoreStore(file));
    auto writer = Connection::Open(file);
    if (!writer) return R::Failure(writer.Error());
    store->writer_ = std::move(writer.Value());
    if (Status status = ApplyMigrations(*store->writer_); !status) {
        return R::Failure(file.string() + ": " + status.Error());
    }
    return store;
}

Result<SqliteScoreStore::Lease> SqliteScoreStore::Borrow() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idleReaders_.empty()) {
            // The connection used last is lent first. Returning moves it out of this local lease,
            // whose destructor then finds null; otherwise it would call Return and lock the mutex
            // already held here.
            Lease lease(this, std::move(idleReaders_.back()));
            idleReaders_.pop_back();
            return lease;
        }
    }
    // Opening happens outside the lock, so a slow open does not hold up other borrowers. Return
    // closes nothing, so the pool grows to the largest number of leases held at once: three
    // overlapping reads leave three idle connections.
    auto connection = Connection::Open(file_);
    if (!connection) return Result<Lease>::Failure(connection.Error());
    return Lease(this, std::move(connection.Value()));
}

void SqliteScoreStore::Return(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(poolMutex_);
    idleReaders_.push_back(std::move(connection));
}

// Stores the whole batch or none of it: a failure on one post rolls back those before it. The
// writer connection is used without a lock, so calls must not overlap.
Status SqliteScoreStore::CommitPosts(std::span<const TimedPost> posts) {
    Connection& db = *writer_;
    if (Status status = db.Exec("BEGIN IMMEDIATE"); !status) return status;
    for (const TimedPost& timed : posts) {
        sqlite3_stmt* upsert = db.Statement(sql::kUpsertPost);
        if (!upsert) {
            const std::string error = db.LastError();
            (void)db.Exec("ROLLBACK");
            return Status::Failure(error);
        }
        const ScorePost& post = timed.post;
        // The indexes follow the numbered parameters of kUpsertPost, so a change to either must be
        // made in both.
        BindText(upsert, 1, post.idUser);
        BindText(upsert, 2, post.name);
        BindText(upsert, 3, post.avatar);
        BindText(upsert, 4, post.country);
        sqlite3_bind_int64(upsert, 5, post.score);
        sqlite3_bind_int64(upsert, 6, timed.receivedMicros);
        sqlite3_bind_int64(upsert, 7, post.win);
        sqlite3_bind_int64(upsert, 8, post.lose);
        sqlite3_bind_int64(upsert, 9, post.fail);
        const int rc = sqlite3_step(upsert);
        // Reset before the result is examined, so the statement is no longer active when the
        // transaction ends. After a failed step the reset reports the same error, so LastError
        // still describes it.
        sqlite3_reset(upsert);
        if (rc != SQLITE_DONE) {
            const std::string error = db.LastError();
            (void)db.Exec("ROLLBACK");
            return Status::Failure(error);
        }
    }
    // A COMMIT that fails can leave the transaction open; without the ROLLBACK the next BEGIN on
    // this connection would be refused.
    if (Status status = db.Exec("COMMIT"); !status) {
        (void)db.Exec("ROLLBACK");
        return status;
    }
    return {};
}

Result<std::vector<ScoreRow>> SqliteScoreStore::ReadRows(std::string_view statementSql, std::string_view text,
                                                         int limit) {
    using R = Result<std::vector<ScoreRow>>;
    auto lease = Borrow();
    if (!lease) return R::Failure(lease.Error());
    Connection& db = *lease->connection;
    sqlite3_stmt* statement = db.Statement(statementSql);
    if (!statement) return R::Failure(db.LastError());
    int index = 1;
    // The limit takes the parameter after the text, or the first one when there is no text.
    // TopScores(10) binds 10 to parameter 1; a country "FR" with limit 10 binds "FR" to 1 and 10
    // to 2.
    if (!text.empty()) BindText(statement, index++, text);
    sqlite3_bind_int(statement, index, limit);
    std::vector<ScoreRow> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(
            {ColumnText(statement, 0), ColumnText(statement, 1), sqlite3_column_int64(statement, 2)});
    }
    sqlite3_reset(statement);
    // The loop also ends on an error, so anything but SQLITE_DONE discards the rows read so far
    // instead of passing off a partial list as complete.
    if (rc != SQLITE_DONE) return R::Failure(db.LastError());
    return rows;
}

Result<std::vector<ScoreRow>> SqliteScoreStore::TopScores(int limit) {
    return ReadRows(sql::kTopScores, {}, limit);
}

Result<std::vector<ScoreRow>> SqliteScoreStore::TopScoresInCountry(std::string_view country, int limit) {
    // ReadRows takes an empty text to mean no text parameter and would bind the limit in the
    // country's place, so an empty country is answered here with no rows.
    if (country.empty()) return std::vector<ScoreRow>{};
    return ReadRows(sql::kTopScoresInCountry, country, limit);
}

Result<std::vector<ScoreRow>> SqliteScoreStore::TopWins(int limit) {
    return ReadRows(sql::kTopWins, {}, limit);
}

Result<std::optional<PlayerRecord>> SqliteScoreStore::FindPlayer(std::string_view idUser) {
    using R = Result<std::optional<PlayerRecord>>;
    auto lease = Borrow();
    if (!lease) return R::Failure(lease.Error());
    Connection& db = *lease->connection;
    sqlite3_stmt* statement = db.Statement(sql::kFindPlayer);
    if (!statement) return R::Failure(db.LastError());
    BindText(statement, 1, idUser);
    const int rc = sqlite3_step(statement);
    std::optional<PlayerRecord> player;
    if (rc == SQLITE_ROW) {
        PlayerRecord record;
        record.idUser = ColumnText(statement, 0);
        record.name = ColumnText(statement, 1);
        record.avatar = ColumnText(statement, 2);
        record.country = ColumnText(statement, 3);
        record.bestScore = sqlite3_column_int64(statement, 4);
        record.wins = sqlite3_column_int64(statement, 5);
        record.losses = sqlite3_column_int64(statement, 6);
        record.fails = sqlite3_column_int64(statement, 7);
        record.posts = sqlite3_column_int64(statement, 8);
        player = std::move(record);
    }
    sqlite3_reset(statement);
    // An unknown player ends in SQLITE_DONE and is a success holding an empty optional; other
    // codes are failures.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return R::Failure(db.LastError());
    return player;
}

Result<std::int64_t> SqliteScoreStore::PlayerCount() {
    auto lease = Borrow();
    if (!lease) return Result<std::int64_t>::Failure(lease.Error());
    Connection& db = *lease->connection;
    sqlite3_stmt* statement = db.Statement(sql::kPlayerCount);
    if (!statement || sqlite3_step(statement) != SQLITE_ROW)
        return Result<std::int64_t>::Failure(db.LastError());
    const std::int64_t count = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return count;
}

namespace {

// A transaction on one borrowed connection: every parameter is bound as text (SQLite converts it where a
// column or an expression wants a number).
template <class Connection>
class SqliteSession final : public SqlSession {
  public:
    explicit SqliteSession(Connection& db) : db_(db) {}

    Result<SqlRows> Run(std::string_view statementSql, std::span<const std::string> parameters) override {
        sqlite3_stmt* statement = db_.Statement(statementSql);
        if (!statement) return Result<SqlRows>::Failure(db_.LastError());
        // The list counts from 0 and SQLite from 1, so parameters[0] fills $1.
        for (std::size_t i = 0; i < parameters.size(); ++i)
            BindText(statement, static_cast<int>(i) + 1, parameters[i]);
        SqlRows out;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // Values are copied out row by row, so a result stays valid when the same statement is
            // run again later in the transaction.
            std::vector<std::string>& row = out.rows.emplace_back();
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c)
                row.push_back(ColumnText(statement, c));
        }
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE) return Result<SqlRows>::Failure(db_.LastError());
        out.changed = db_.Changes();
        return out;
    }

  private:
    Connection& db_;
};

}  // namespace

// Work that writes runs on a pooled connection, not on the post writer. It must not call
// CommitPosts, which would wait for the lock this transaction holds and fail when the busy timeout
// runs out. The session refers to the borrowed connection and must not be kept after the work
// returns.
Status SqliteScoreStore::RunTransaction(Access access, const std::function<Status(SqlSession&)>& work) {
    auto lease = Borrow();
    if (!lease) return Status::Failure(lease.Error());
    Connection& db = *lease->connection;
    // A writer takes the write lock at once (waiting out the post writer), so what it reads stays true
    // until it commits; a reader only pins its snapshot.
    if (Status status = db.Exec(access == Access::write ? "BEGIN IMMEDIATE" : "BEGIN"); !status)
        return status;
    SqliteSession<Connection> session(db);
    // The work's own failure is returned unchanged, and the transaction is closed before the lease
    // puts the connection back for the next borrower.
    if (Status done = work(session); !done) {
        (void)db.Exec("ROLLBACK");
        return done;
    }
    if (Status status = db.Exec("COMMIT"); !status) {
        (void)db.Exec("ROLLBACK");
        return status;
    }
    return {};
}

Result<int> SqliteScoreStore::SchemaVersion() {
    auto lease = Borrow();
    if (!lease) return Result<int>::Failure(lease.Error());
    Connection& db = *lease->connection;
    // MAX over an empty table is NULL, which COALESCE turns into 0; with migrations 1, 2 and 3
    // recorded the result is 3.
    sqlite3_stmt* statement = db.Statement("SELECT COALESCE(MAX(number), 0) FROM schema_migrations");
    if (!statement || sqlite3_step(statement) != SQLITE_ROW) return Result<int>::Failure(db.LastError());
    const int version = sqlite3_column_int(statement, 0);
    sqlite3_reset(statement);
    return version;
}

}  // namespace qr::server
