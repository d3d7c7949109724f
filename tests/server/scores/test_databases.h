// Databases for the score server's tests: a SQLite file in a temporary folder, or a fresh PostgreSQL
// database made for one test on the cluster named by QR_TEST_POSTGRES (tools/ci-postgres.sh starts one),
// dropped afterwards. Without that variable the PostgreSQL cases skip.
#pragma once

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace qr::testing {

// Which backend a parameterised test runs against.
enum class Backend { sqlite, postgres };

std::string BackendName(Backend backend);

class TestDatabase {
  public:
    // Skips (returns null after GTEST_SKIP-worthy reason in `skipReason`) when the backend is unavailable.
    static std::unique_ptr<TestDatabase> Make(Backend backend, std::string& skipReason);
    ~TestDatabase();

    // What the server's --db takes: a file path or a connection string.
    const std::string& Location() const { return location_; }
    // Runs one SQL statement directly, for checks the store has no call for; the first column of the first
    // row as text ("" when none). SQLite via the sqlite3 library, PostgreSQL via libpq.
    std::string QueryOne(const std::string& sql) const;

  private:
    TestDatabase() = default;

    Backend backend_ = Backend::sqlite;
    std::unique_ptr<TempDir> folder_;
    std::string location_;
    std::string adminLocation_;  // PostgreSQL: where the database was made, to drop it
    std::string databaseName_;
};

}  // namespace qr::testing
