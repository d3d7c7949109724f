// SqlSession: one transaction on one of the store's connections, for work written once against both
// backends (the social tables): statements from schema.cpp with their parameters as text, rows read back as
// text. ScoreStore::RunTransaction opens the transaction, hands the session to the work and commits when the
// work returns Ok (rolls back otherwise), so a caller never sees a half-written change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.h"

namespace qr::server {

// The rows a statement returned, each column as text ("" for NULL).
struct SqlRows {
    std::vector<std::vector<std::string>> rows;
    std::int64_t changed = 0;  // rows inserted, updated or deleted by the statement

    bool Empty() const { return rows.empty(); }
    const std::string& At(std::size_t row, std::size_t column) const { return rows[row][column]; }
};

class SqlSession {
  public:
    virtual ~SqlSession() = default;
    // Runs one statement (one of the constants in schema.cpp: connections prepare statements by their
    // address) with $1, $2 ... bound to `parameters`.
    virtual Result<SqlRows> Run(std::string_view statement, std::span<const std::string> parameters) = 0;

    Result<SqlRows> Run(std::string_view statement, std::initializer_list<std::string> parameters) {
        const std::vector<std::string> list(parameters);
        return Run(statement, std::span<const std::string>(list));
    }
};

}  // namespace qr::server
