/*
 * Gives each test its own database and removes it when the TestDatabase is destroyed. Make either
 * picks a file path in a temporary folder or creates a uniquely named PostgreSQL database through
 * the cluster's own connection string. That string is kept, because PostgreSQL cannot drop a
 * database from a connection to it. QueryOne opens a separate short connection for each call,
 * independent of the store under test.
 */
#include "tests/server/scores/test_databases.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <random>

namespace qr::testing {

namespace {

// Returns "" for an error, for no rows and for SQL NULL alike; only `error` tells a failure apart.
std::string PgExec(const std::string& location, const std::string& sql, std::string* error = nullptr) {
    PGconn* conn = PQconnectdb(location.c_str());
    std::string value;
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* result = PQexec(conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && error)
            *error = PQresultErrorMessage(result);
        // The value and message point into the result, so both are copied to strings before this
        // frees it.
        PQclear(result);
    } else if (error) {
        *error = PQerrorMessage(conn);
    }
    PQfinish(conn);
    return value;
}

// "postgresql://user@host:port/postgres" with its database name replaced.
std::string WithDatabase(const std::string& location, const std::string& name) {
    // Skips the two slashes of the scheme, so the next one found precedes the database name:
    // "/postgres?connect_timeout=5" becomes "/qr_test_7_0_42?connect_timeout=5".
    const std::size_t schemeEnd = location.find("://");
    const std::size_t slash = location.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    const std::size_t query = location.find('?', slash == std::string::npos ? 0 : slash);
    std::string base = slash == std::string::npos ? location : location.substr(0, slash);
    std::string tail = query == std::string::npos ? "" : location.substr(query);
    return base + "/" + name + tail;
}

}  // namespace

std::string BackendName(Backend backend) {
    return backend == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

std::unique_ptr<TestDatabase> TestDatabase::Make(Backend backend, std::string& skipReason) {
    auto database = std::unique_ptr<TestDatabase>(new TestDatabase());
    database->backend_ = backend;
    if (backend == Backend::sqlite) {
        database->folder_ = std::make_unique<TempDir>();
        database->location_ = (database->folder_->Path() / "scores.db").string();
        return database;
    }
    const char* cluster = std::getenv("QR_TEST_POSTGRES");
    if (cluster == nullptr || *cluster == '\0') {
        skipReason = "QR_TEST_POSTGRES is not set (tools/ci-postgres.sh sets it)";
        return nullptr;
    }
    static std::atomic<int> counter{0};
    std::random_device random;
    // The process id separates parallel test programs and the counter the tests within one.
    // Lower-case letters, digits and underscores need no quoting in SQL.
    database->databaseName_ = "qr_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
                              std::to_string(random() % 100000);
    database->adminLocation_ = cluster;
    std::string error;
    PgExec(cluster, "CREATE DATABASE " + database->databaseName_, &error);
    if (!error.empty()) {
        // The name is already set, so the destructor still sends its DROP, which IF EXISTS turns
        // into a no-op.
        skipReason = "cannot create a test database: " + error;
        return nullptr;
    }
    database->location_ = WithDatabase(cluster, database->databaseName_);
    return database;
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::postgres && !databaseName_.empty()) {
        // FORCE ends sessions still connected, which would otherwise block the drop.
        PgExec(adminLocation_, "DROP DATABASE IF EXISTS " + databaseName_ + " WITH (FORCE)");
    }
}

std::string TestDatabase::QueryOne(const std::string& sql) const {
    if (backend_ == Backend::postgres) return PgExec(location_, sql);
    sqlite3* db = nullptr;
    std::string value;
    // Read-only, so a check can neither change the file nor create a missing one.
    if (sqlite3_open_v2(location_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            if (text) value = reinterpret_cast<const char*>(text);
        }
        // Finalizing comes before closing, as sqlite3_close refuses while a statement is open. It
        // also frees the column text, copied above.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace qr::testing
