// The SRP known-answer table (data/SrpKnownAnswers.json, written by services/tools/srp-known-answers.js
// from amazon-cognito-identity-js), loaded once for the tests.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Halvorn::testing {

struct SrpKnownAnswer {
    std::string name;
    std::string poolName;
    std::string userIdForSrp;
    std::string password;
    std::string poolId;
    std::string a, b, salt, secretBlock, timestamp;  // b: the server's secret, empty when B was given
    // Expected values, lower-case hex except the base64 signature.
    std::string k, A, x, v, B, u, S, K, signature;
};

const std::vector<SrpKnownAnswer>& SrpKnownAnswers();

// Reads "Tue Jul 10 10:01:00 UTC 2018" back into a time point.
std::chrono::system_clock::time_point ParseTimestamp(const std::string& text);

}  // namespace Halvorn::testing
