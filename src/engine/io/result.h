#pragma once
// Errors as values: a Result holds either a value or a message that says what went
// wrong and where (file, byte offset, line). Nothing in the persistence layer throws
// into the game loop.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace vornik {

/// The failure half of a Result: a complete, human-readable message.
struct Error {
  std::string message;
};

/// Either a T or an Error. Reading the value of a failed Result is a programming
/// error (asserted).
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& Value() & {
    assert(Ok());
    return std::get<0>(state_);
  }
  const T& Value() const& {
    assert(Ok());
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(Ok());
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }

  /// The message of a failed Result; empty when it succeeded.
  const std::string& ErrorMessage() const {
    static const std::string none;
    return Ok() ? none : std::get<1>(state_).message;
  }
  /// The Error of a failed Result, to pass it on unchanged.
  Error TakeError() && {
    assert(!Ok());
    return std::get<1>(std::move(state_));
  }

 private:
  std::variant<T, Error> state_;
};

/// Success without a value, or an Error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), ok_(false) {}

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& ErrorMessage() const { return error_.message; }
  Error TakeError() && { return std::move(error_); }

 private:
  Error error_;
  bool ok_ = true;
};

using Status = Result<void>;

}  // namespace vornik
