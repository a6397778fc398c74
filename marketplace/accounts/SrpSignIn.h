// SrpSignIn: the client half of one SRP sign-in. It is made with a fresh secret a (128 random bytes),
// gives the public value A to send with InitiateAuth, and answers the PASSWORD_VERIFIER challenge with
// the claim signature. Answer() does the expensive arithmetic and touches nothing shared, so it may run
// on a worker thread; it checks every number it is given before using it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "marketplace/accounts/AccountResult.h"
#include "marketplace/accounts/BigNumber.h"

namespace Halvorn {

// The challenge parameters of InitiateAuth's answer, as sent (strings).
struct PasswordVerifierChallenge {
    std::string salt;          // hex
    std::string serverPublic;  // SRP_B, hex
    std::string secretBlock;   // base64, opaque
    std::string userIdForSrp;  // USER_ID_FOR_SRP
};

// The challenge responses of RespondToAuthChallenge.
struct PasswordVerifierAnswer {
    std::string userIdForSrp;  // sent as USERNAME
    std::string secretBlock;   // PASSWORD_CLAIM_SECRET_BLOCK, echoed
    std::string signature;     // PASSWORD_CLAIM_SIGNATURE
    std::string timestamp;     // TIMESTAMP
};

class SrpSignIn {
  public:
    // A fresh secret from the system's random source; nothing when that source fails.
    static std::optional<SrpSignIn> Start(std::string poolName);
    // A given secret (known-answer tests, benchmarks).
    static SrpSignIn WithSecret(std::string poolName, BigNumber secret);

    // SRP_A: lower-case hex of A.
    const std::string& PublicValueHex() const { return publicHex_; }

    AccountResult<PasswordVerifierAnswer> Answer(const PasswordVerifierChallenge& challenge,
                                                 std::string_view password,
                                                 std::chrono::system_clock::time_point now) const;

  private:
    SrpSignIn(std::string poolName, BigNumber secret);

    std::string poolName_;
    BigNumber secret_;
    BigNumber public_;
    std::string publicHex_;
};

}  // namespace Halvorn
