// A value or an error message: what engine/io hands back where outside input (files, replies, peers) can
// fail, so callers branch on a plain result instead of catching exceptions inside the game loop.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace qr {

template <class T>
class [[nodiscard]] Result {
  public:
    // Implicit so a function returning Result<T> can simply `return value;`.
    Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)

    static Result Failure(std::string message) { return Result(std::nullopt, std::move(message)); }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only valid when Ok().
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    T&& Value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
    T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

    // Empty when Ok().
    const std::string& Error() const { return error_; }

  private:
    Result(std::nullopt_t, std::string message) : error_(std::move(message)) {
        if (error_.empty()) error_ = "unknown error";
    }

    std::optional<T> value_;
    std::string error_;
};

// Success or an error message, for operations that produce nothing.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;

    static Result Failure(std::string message) {
        Result result;
        result.failed_ = true;
        result.error_ = message.empty() ? "unknown error" : std::move(message);
        return result;
    }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

  private:
    bool failed_ = false;
    std::string error_;
};

using Status = Result<void>;

}  // namespace qr
