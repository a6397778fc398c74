// AccountResult<T>: the outcome of an account operation (SRP step, user-pool request, credential store):
// a value, or an AccountError that says what kind of failure it was and carries the pool's error type
// and message when the pool sent one. Account work runs inside frames, so failures are results, never
// exceptions.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace Halvorn {

enum class AccountErrorKind {
    Network,           // no answer: connection, timeout, TLS, size limit
    Service,           // the pool answered with an error type (`type`) and message
    MalformedAnswer,   // an answer arrived that is not what the operation expects
    InvalidChallenge,  // the sign-in challenge cannot be answered (bad numbers, B mod N = 0, u = 0)
    Unavailable,       // a local facility failed: random source, store file, key
    InvalidInput,      // a value to send cannot be sent (text that is not UTF-8)
};

struct AccountError {
    AccountErrorKind kind = AccountErrorKind::Service;
    std::string type;  // the pool's error type for Service, e.g. "NotAuthorizedException"; else empty
    std::string message;

    // The full text of the failure for the log: "<type>: <message>", or the message alone.
    std::string Describe() const { return type.empty() ? message : type + ": " + message; }
};

template <class T>
class [[nodiscard]] AccountResult {
  public:
    AccountResult(T value) : state_(std::move(value)) {}
    AccountResult(AccountError error) : state_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }

    T& Value() {
        assert(Ok() && "AccountResult::Value() on a failure: check Ok() first");
        return std::get<T>(state_);
    }
    const T& Value() const {
        assert(Ok() && "AccountResult::Value() on a failure: check Ok() first");
        return std::get<T>(state_);
    }
    const AccountError& Error() const {
        assert(!Ok() && "AccountResult::Error() on a success");
        return std::get<AccountError>(state_);
    }

  private:
    std::variant<T, AccountError> state_;
};

// For operations whose success carries nothing.
struct Done {};

}  // namespace Halvorn
