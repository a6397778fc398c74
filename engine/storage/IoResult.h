// Results of file, directory and decoding operations: a value or an error message. These operations run
// inside frames, so they report failure through the result and never throw.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct IoError {
    std::string message;
};

template <class T>
class [[nodiscard]] IoResult {
  public:
    IoResult(T value) : state_(std::move(value)) {}
    IoResult(IoError error) : state_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }

    T& Value() {
        assert(Ok() && "IoResult::Value() on a failed result: check Ok() first");
        return std::get<T>(state_);
    }
    const T& Value() const {
        assert(Ok() && "IoResult::Value() on a failed result: check Ok() first");
        return std::get<T>(state_);
    }
    const std::string& Error() const {
        assert(!Ok() && "IoResult::Error() on a successful result");
        return std::get<IoError>(state_).message;
    }

  private:
    std::variant<T, IoError> state_;
};

template <>
class [[nodiscard]] IoResult<void> {
  public:
    IoResult() = default;
    IoResult(IoError error) : error_(std::move(error.message)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const {
        assert(failed_ && "IoResult::Error() on a successful result");
        return error_;
    }

  private:
    std::string error_;
    bool failed_ = false;
};

using IoStatus = IoResult<void>;

}  // namespace engine
