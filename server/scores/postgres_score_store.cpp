/*
 * Keeps scores in PostgreSQL through libpq on two kinds of connection: one reserved for
 * CommitPosts, and a pool from which the other operations borrow. Opening the store connects the
 * first, applies the migrations on it and only then hands the store out, so pooled connections
 * find the tables ready. A Lease carries a pooled connection through one operation and puts it
 * back when destroyed. Connection turns libpq outcomes into Results and prepares statements as
 * they are first run; rows are copied into plain values before the lease ends.
 */
#include "server/scores/postgres_score_store.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "server/scores/schema.h"

namespace qr::server {

namespace {

// An owned query result.
struct PgResult {
    PGresult* result = nullptr;
    explicit PgResult(PGresult* r) : result(r) {}
    // The source is emptied so that the result is cleared once; PQclear accepts null.
    PgResult(PgResult&& other) noexcept : result(other.result) { other.result = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult& operator=(PgResult&&) = delete;
    ~PgResult() { PQclear(result); }

    // A null result, which libpq gives when it runs out of memory, reads as a fatal error and so
    // counts as failed.
    bool Succeeded() const {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result, row, column),
                           static_cast<std::size_t>(PQgetlength(result, row, column)));
    }
    // from_chars leaves the value alone when it cannot parse, so SQL NULL (an empty text here), a
    // non-number or an overflow reads as 0.
    std::int64_t Integer(int row, int column) const {
        std::int64_t value = 0;
        const char* text = PQgetvalue(result, row, column);
        std::from_chars(text, text + PQgetlength(result, row, column), value);
        return value;
    }
};

}  // namespace

// One libpq connection with the statements it has prepared, used by one thread at a time.
class PostgresScoreStore::Connection {
  public:
    static Result<std::unique_ptr<Connection>> Open(const std::string& connectionString) {
        PGconn* conn = PQconnectdb(connectionString.c_str());
        // Owned before the status check, because libpq wants PQfinish even for a connection that
        // failed; the error text is copied out before that happens.
        auto connection = std::unique_ptr<Connection>(new Connection(conn));
        if (PQstatus(conn) != CONNECTION_OK) {
            return Result<std::unique_ptr<Connection>>::Failure("cannot connect to PostgreSQL: " +
                                                                connection->LastError());
        }
        // Replies hold only what was stored; keep the server's notices out of our log.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        return connection;
    }
    ~Connection() { PQfinish(conn_); }

    std::string LastError() const {
        std::string error = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return error;
    }
    // libpq learns of a dropped link when a call uses it, so this turns true after the first
    // failed command rather than at the moment of the drop.
    bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }

    Result<PgResult> Exec(std::string_view sql) {
        // Copied into a string because PQexec needs a terminating zero, which a string_view does
        // not promise.
        PgResult result(PQexec(conn_, std::string(sql).c_str()));
        if (!result.Succeeded()) return Result<PgResult>::Failure(ErrorOf(result));
        return result;
    }

    // Runs `sql` as a prepared statement (prepared on first use on this connection); parameters as text.
    Result<PgResult> Run(std::string_view sql, const std::vector<std::string>& parameters) {
        // The lookup compares addresses, not characters. A statement's text must therefore stay in
        // place, unchanged, for as long as the connection lives; string constants do.
        auto found = prepared_.find(sql.data());
        if (found == prepared_.end()) {
            // Entries are never removed, so the names qr0, qr1 and so on do not repeat within a
            // connection. Prepared statements belong to the server session and survive a ROLLBACK,
            // which keeps the map true.
            std::string name = "qr" + std::to_string(prepared_.size());
            PgResult prepared(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr));
            if (!prepared.Succeeded()) return Result<PgResult>::Failure(ErrorOf(prepared));
            found = prepared_.emplace(sql.data(), std::move(name)).first;
        }
        std::vector<const char*> values;
        values.reserve(parameters.size());
        for (const std::string& parameter : parameters)
            values.push_back(parameter.c_str());
        // The pointers borrow from `parameters`, which outlives the call. Without a length array
        // each value is sent as zero-terminated text, and the last 0 asks for text results, which
        // Integer relies on. An empty string arrives as empty text, not as NULL.
        PgResult result(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0));
        if (!result.Succeeded()) return Result<PgResult>::Failure(ErrorOf(result));
        return result;
    }

  private:
    explicit Connection(PGconn* conn) : conn_(conn) {}
    std::string ErrorOf(const PgResult& result) const {
        const char* message = PQresultErrorMessage(result.result);
        // Without a result there is no message of its own, so the connection's last error is used
        // instead.
        std::string error = (message && *message) ? message : LastError();
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return error;
    }

    PGconn* conn_;
    std::unordered_map<const char*, std::string> prepared_;  // statement text address -> prepared name
};

// Holds one pooled connection for the length of an operation. Moving a lease empties the source,
// so only the final holder returns the connection. The store must outlive its leases.
struct PostgresScoreStore::Lease {
    PostgresScoreStore* store;
    std::unique_ptr<Connection> connection;

    Lease(PostgresScoreStore* s, std::unique_ptr<Connection> c) : store(s), connection(std::move(c)) {}
    Lease(Lease&&) = default;
    ~Lease() {
        // A connection the server dropped is not put back; the next reader opens a fresh one.
        if (connection && !connection->Broken()) store->Return(std::move(connection));
    }
};

namespace {

// Any fixed number: it only has to be the same in every process that migrates this database.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(73107)";

// Gives each migration its own transaction: lock, look for its number, run it, record it. If 1 and
// 2 are recorded and 3 fails, the next start skips the first two and tries 3 again. Statements
// that PostgreSQL refuses inside a transaction cannot be used in a migration.
Status ApplyMigrations(auto& db) {
    auto failed = [&](const std::string& error) {
        (void)db.Exec("ROLLBACK");
        return Status::Failure(error);
    };
    for (const Migration& migration : ScoreMigrations()) {
        if (auto begin = db.Exec("BEGIN"); !begin) return Status::Failure(begin.Error());
        // Held until COMMIT or ROLLBACK. A second process waits here, and its SELECT below then
        // sees the row the first one committed. It comes before CREATE TABLE because two sessions
        // creating the same table at once can collide even with IF NOT EXISTS.
        if (auto lock = db.Exec(kMigrationLock); !lock) return failed(lock.Error());
        auto table = db.Exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, applied_at BIGINT NOT "
            "NULL)");
        if (!table) return failed(table.Error());
        auto applied =
            db.Exec("SELECT 1 FROM schema_migrations WHERE number = " + std::to_string(migration.number));
        if (!applied) return failed(applied.Error());
        if (PQntuples(applied->result) > 0) {
            // Already applied; ending the transaction releases the lock before the next migration
            // takes it again.
            if (auto commit = db.Exec("COMMIT"); !commit) return Status::Failure(commit.Error());
            continue;
        }
        for (std::string_view statement : SplitStatements(migration.sql)) {
            if (auto done = db.Exec(statement); !done) {
                return failed("migration " + std::to_string(migration.number) + ": " + done.Error());
            }
        }
        // Recorded in the same transaction as the statements, so the schema change and its record
        // appear together or not at all.
        auto record =
            db.Exec("INSERT INTO schema_migrations (number, applied_at) VALUES (" +
                    std::to_string(migration.number) + ", CAST(EXTRACT(EPOCH FROM now()) AS BIGINT))");
        if (!record) return failed(record.Error());
        if (auto commit = db.Exec("COMMIT"); !commit) return Status::Failure(commit.Error());
    }
    return {};
}

}  // namespace

PostgresScoreStore::PostgresScoreStore(std::string connection) : connectionString_(std::move(connection)) {}
PostgresScoreStore::~PostgresScoreStore() = default;

Result<std::unique_ptr<PostgresScoreStore>> PostgresScoreStore::Open(const std::string& connection) {
    using R = Result<std::unique_ptr<PostgresScoreStore>>;
    auto store = std::unique_ptr<PostgresScoreStore>(new PostgresScoreStore(connection));
    auto writer = Connection::Open(connection);
    if (!writer) return R::Failure(writer.Error());
    store->writer_ = std::move(writer.Value());
    // On failure the store is destroyed here, which also closes the writer connection.
    if (Status status = ApplyMigrations(*store->writer_); !status) return R::Failure(status.Error());
    return store;
}

// Takes the most recently returned connection, or opens one when none is idle, so the pool grows
// to the highest number of leases held at once. Connecting happens outside the lock, so a slow
// connect does not hold up other borrowers or returns.
Result<PostgresScoreStore::Lease> PostgresScoreStore::Borrow() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idleReaders_.empty()) {
            Lease lease(this, std::move(idleReaders_.back()));
            idleReaders_.pop_back();
            // The local lease is destroyed while poolMutex_ is still held. The move has emptied
            // it, so its destructor does not call Return, which would lock the same mutex again.
            return lease;
        }
    }
    auto connection = Connection::Open(connectionString_);
    if (!connection) return Result<Lease>::Failure(connection.Error());
    return Lease(this, std::move(connection.Value()));
}

void PostgresScoreStore::Return(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(poolMutex_);
    idleReaders_.push_back(std::move(connection));
}

// Stores the whole span or, when a statement fails, none of it; PostCommitter relies on that to
// retry post by post. writer_ has no lock, so calls must not overlap.
Status PostgresScoreStore::CommitPosts(std::span<const TimedPost> posts) {
    if (writer_->Broken()) {
        // The database restarted or the link dropped: reconnect once before giving up on this batch.
        auto fresh = Connection::Open(connectionString_);
        if (!fresh) return Status::Failure(fresh.Error());
        // Replaced only after a successful connect; otherwise the broken connection stays and the
        // next call tries again. The reference below is taken afterwards because this line
        // destroys the old object.
        writer_ = std::move(fresh.Value());
    }
    Connection& db = *writer_;
    if (auto begin = db.Exec("BEGIN"); !begin) return Status::Failure(begin.Error());
    for (const TimedPost& timed : posts) {
        const ScorePost& post = timed.post;
        // The values are matched by position, nine in all, so their order must follow the
        // parameters of the statement.
        auto done = db.Run(sql::kUpsertPost,
                           {post.idUser, post.name, post.avatar, post.country, std::to_string(post.score),
                            std::to_string(timed.receivedMicros), std::to_string(post.win),
                            std::to_string(post.lose), std::to_string(post.fail)});
        // After an error PostgreSQL refuses further commands until the transaction ends, so
        // without the ROLLBACK the next batch on this connection would fail too. The message lives
        // in `done` and is not overwritten by it.
        if (!done) {
            (void)db.Exec("ROLLBACK");
            return Status::Failure(done.Error());
        }
    }
    // COMMIT returns once the transaction is flushed to the write-ahead log (synchronous_commit on).
    if (auto commit = db.Exec("COMMIT"); !commit) return Status::Failure(commit.Error());
    return {};
}

// Shared by the three list queries. The statement must give two text columns and then an integer,
// in that order.
Result<std::vector<ScoreRow>> PostgresScoreStore::ReadRows(std::string_view statement,
                                                           const std::vector<std::string>& parameters) {
    using R = Result<std::vector<ScoreRow>>;
    auto lease = Borrow();
    if (!lease) return R::Failure(lease.Error());
    auto result = lease->connection->Run(statement, parameters);
    if (!result) return R::Failure(result.Error());
    std::vector<ScoreRow> rows;
    const int count = PQntuples(result->result);
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({result->Text(i, 0), result->Text(i, 1), result->Integer(i, 2)});
    return rows;
}

Result<std::vector<ScoreRow>> PostgresScoreStore::TopScores(int limit) {
    return ReadRows(sql::kTopScores, {std::to_string(limit)});
}

Result<std::vector<ScoreRow>> PostgresScoreStore::TopScoresInCountry(std::string_view country, int limit) {
    return ReadRows(sql::kTopScoresInCountry, {std::string(country), std::to_string(limit)});
}

Result<std::vector<ScoreRow>> PostgresScoreStore::TopWins(int limit) {
    return ReadRows(sql::kTopWins, {std::to_string(limit)});
}

Result<std::optional<PlayerRecord>> PostgresScoreStore::FindPlayer(std::string_view idUser) {
    using R = Result<std::optional<PlayerRecord>>;
    auto lease = Borrow();
    if (!lease) return R::Failure(lease.Error());
    auto result = lease->connection->Run(sql::kFindPlayer, {std::string(idUser)});
    if (!result) return R::Failure(result.Error());
    // An unknown player is a success holding an empty optional; Failure is kept for database
    // errors.
    if (PQntuples(result->result) == 0) return std::optional<PlayerRecord>{};
    PlayerRecord record;
    record.idUser = result->Text(0, 0);
    record.name = result->Text(0, 1);
    record.avatar = result->Text(0, 2);
    record.country = result->Text(0, 3);
    record.bestScore = result->Integer(0, 4);
    record.wins = result->Integer(0, 5);
    record.losses = result->Integer(0, 6);
    record.fails = result->Integer(0, 7);
    record.posts = result->Integer(0, 8);
    return std::optional<PlayerRecord>(std::move(record));
}

Result<std::int64_t> PostgresScoreStore::PlayerCount() {
    auto lease = Borrow();
    if (!lease) return Result<std::int64_t>::Failure(lease.Error());
    auto result = lease->connection->Run(sql::kPlayerCount, {});
    if (!result) return Result<std::int64_t>::Failure(result.Error());
    // Reads row 0 without checking the row count, so the statement must give a row even for an
    // empty table.
    return result->Integer(0, 0);
}

namespace {

// A transaction on one borrowed connection; parameters go as text and PostgreSQL infers their types from
// the statement.
template <class Connection>
class PostgresSession final : public SqlSession {
  public:
    explicit PostgresSession(Connection& db) : db_(db) {}

    Result<SqlRows> Run(std::string_view statement, std::span<const std::string> parameters) override {
        auto result = db_.Run(statement, std::vector<std::string>(parameters.begin(), parameters.end()));
        if (!result) return Result<SqlRows>::Failure(result.Error());
        SqlRows out;
        const int rows = PQntuples(result->result);
        const int columns = PQnfields(result->result);
        out.rows.resize(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                out.rows[static_cast<std::size_t>(r)].push_back(result->Text(r, c));
        // The affected row count comes as text, such as "3" after an UPDATE of three rows, and is
        // empty for commands that have none; `changed` then keeps its default.
        const char* changed = PQcmdTuples(result->result);
        if (changed && *changed) std::from_chars(changed, changed + std::strlen(changed), out.changed);
        return out;
    }

  private:
    // Borrowed from the lease in RunTransaction, so the session must not be kept after `work`
    // returns.
    Connection& db_;
};

}  // namespace

// Runs `work` once between BEGIN and COMMIT on a pooled connection, so it can overlap with
// CommitPosts and with other transactions; only PostgreSQL separates them. `work` must not send
// its own BEGIN, COMMIT or ROLLBACK.
Status PostgresScoreStore::RunTransaction(Access access, const std::function<Status(SqlSession&)>& work) {
    auto lease = Borrow();
    if (!lease) return Status::Failure(lease.Error());
    Connection& db = *lease->connection;
    // READ ONLY makes PostgreSQL itself refuse a write to the tables.
    if (auto begin = db.Exec(access == Access::write ? "BEGIN" : "BEGIN READ ONLY"); !begin)
        return Status::Failure(begin.Error());
    PostgresSession<Connection> session(db);
    // Rolled back before the lease ends, so the connection does not go back to the pool with a
    // transaction still open.
    if (Status done = work(session); !done) {
        (void)db.Exec("ROLLBACK");
        return done;
    }
    if (auto commit = db.Exec("COMMIT"); !commit) {
        (void)db.Exec("ROLLBACK");
        return Status::Failure(commit.Error());
    }
    return {};
}

Result<int> PostgresScoreStore::SchemaVersion() {
    auto lease = Borrow();
    if (!lease) return Result<int>::Failure(lease.Error());
    // MAX over an empty table is NULL, which COALESCE turns into 0; an aggregate without GROUP BY
    // gives exactly one row.
    auto result = lease->connection->Exec("SELECT COALESCE(MAX(number), 0) FROM schema_migrations");
    if (!result) return Result<int>::Failure(result.Error());
    return static_cast<int>(result->Integer(0, 0));
}

}  // namespace qr::server
