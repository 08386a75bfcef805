#pragma once
// Failures that cross a module boundary travel as values, never as exceptions: a Result<T> holds either
// the answer or an Error whose message is the system's own text (the one a player or a log would show).

#include <string>
#include <utility>
#include <variant>

namespace zq {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor): reads like a return
    Result(Error error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    // Only when !ok().
    const Error& error() const { return std::get<1>(state_); }

    T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

private:
    std::variant<T, Error> state_;
};

// A result without an answer: success, or an Error.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)), failed_(true) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    Error error() const { return Error{error_}; }

private:
    std::string error_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace zq
