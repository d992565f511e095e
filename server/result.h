// Result: the value of a backend call or the ServiceError that replaced it; no exception crosses the API.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

#include "server/service_error.h"

namespace server {

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(ServiceError error) : state_(std::in_place_index<1>, std::move(error)) {}

  static Result Fail(std::string name, std::string message) {
    return Result(ServiceError{std::move(name), std::move(message)});
  }

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  /// The value; only when Ok().
  const T& Value() const& {
    assert(Ok() && "Result::Value on a failed result");
    return *std::get_if<0>(&state_);
  }
  T& Value() & {
    assert(Ok() && "Result::Value on a failed result");
    return *std::get_if<0>(&state_);
  }
  T&& Value() && {
    assert(Ok() && "Result::Value on a failed result");
    return std::move(*std::get_if<0>(&state_));
  }
  /// The error; only when !Ok().
  const ServiceError& Error() const {
    assert(!Ok() && "Result::Error on a successful result");
    return *std::get_if<1>(&state_);
  }

 private:
  std::variant<T, ServiceError> state_;
};

/// The result of a call that gives back nothing but success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(ServiceError error) : error_(std::move(error)), failed_(true) {}

  static Result Fail(std::string name, std::string message) {
    return Result(ServiceError{std::move(name), std::move(message)});
  }

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  const ServiceError& Error() const {
    assert(failed_ && "Result::Error on a successful result");
    return error_;
  }

 private:
  ServiceError error_;
  bool failed_ = false;
};

}  // namespace server
