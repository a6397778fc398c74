// The fake user pool's SRP server side: S = (A * v^u)^b mod N and the claim it expects.
#include "tests/marketplace/accounts/FakeUserPool.h"

#include <algorithm>
#include <stdexcept>

#include "marketplace/accounts/SrpMath.h"

namespace Halvorn::testing {

namespace {

// A request enters through the transport's handler, which reads the operation from a header and
// gives a scripted reply precedence over the built-in ones. Sign-in takes two requests in order:
// InitiateAuth stores the client's public value and returns the challenge, then
// RespondToAuthChallenge uses that stored value to recompute the signature. An operation with
// neither a script nor a built-in answer gets status 200 and an empty object.
constexpr std::string_view kPrefix = "AWSCognitoIdentityProviderService.";

// Takes the first row that has a server secret and whose client secret is longer than 64 hex
// digits. Throwing makes a table without such a row fail at construction.
const SrpKnownAnswer& CaseWithServerSecret() {
    const auto& table = SrpKnownAnswers();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [](const auto& c) { return !c.b.empty() && c.a.size() > 64; });
    if (found == table.end())
        throw std::runtime_error("no full-size case with a server secret in the table");
    return *found;
}

engine::FakeHttpReply Json(const nlohmann::json& body) {
    return engine::FakeHttpReply::Answer(200, body.dump(), {{"Content-Type", "application/x-amz-json-1.1"}});
}

}  // namespace

FakeUserPool::FakeUserPool()
    : account_(CaseWithServerSecret()),
      transport_(std::make_shared<engine::FakeHttpTransport>()),
      http_(transport_) {
    // The handler keeps this object's address, so the pool must not be copied or moved while
    // requests can still arrive.
    transport_->SetHandler([this](const engine::HttpRequest& request) { return Answer(request); });
}

std::string FakeUserPool::OperationOf(const engine::HttpRequest& request) {
    // A search with rfind limited to position 0 is a prefix test. A missing header or another
    // prefix gives an empty operation name.
    const auto target = engine::FindHeader(request.headers, "X-Amz-Target").value_or("");
    return target.rfind(kPrefix, 0) == 0 ? target.substr(kPrefix.size()) : "";
}

nlohmann::json FakeUserPool::BodyOf(const engine::HttpRequest& request) {
    // With exceptions turned off, malformed JSON gives a discarded value instead of a throw.
    return nlohmann::json::parse(request.body, nullptr, false);
}

void FakeUserPool::Script(std::string operation,
                          std::function<engine::FakeHttpReply(const nlohmann::json&)> reply) {
    scripts_[std::move(operation)] = std::move(reply);
}

engine::FakeHttpReply FakeUserPool::Error(std::string type, std::string message) {
    return engine::FakeHttpReply::Answer(400, nlohmann::json{{"__type", type}, {"message", message}}.dump(),
                                         {{"x-amzn-errortype", type + ":"}});
}

engine::FakeHttpReply FakeUserPool::Answer(const engine::HttpRequest& request) {
    const auto operation = OperationOf(request);
    const auto body = BodyOf(request);
    // A script for InitiateAuth also bypasses the storing of the client's public value, which
    // VerifyClaim needs.
    if (const auto scripted = scripts_.find(operation); scripted != scripts_.end())
        return scripted->second(body);
    if (operation == "InitiateAuth") {
        clientPublic_ = body["AuthParameters"]["SRP_A"].get<std::string>();
        return Json({{"ChallengeName", "PASSWORD_VERIFIER"},
                     {"ChallengeParameters",
                      {{"SALT", account_.salt},
                       {"SRP_B", account_.B},
                       {"SECRET_BLOCK", account_.secretBlock},
                       {"USER_ID_FOR_SRP", account_.userIdForSrp},
                       {"USERNAME", account_.userIdForSrp}}}});
    }
    if (operation == "RespondToAuthChallenge")
        return VerifyClaim(body);
    return Json(nlohmann::json::object());
}

engine::FakeHttpReply FakeUserPool::VerifyClaim(const nlohmann::json& body) const {
    const auto& group = SrpGroup::Pool();
    const auto A = *BigNumber::FromHex(clientPublic_);
    const auto B = *BigNumber::FromHex(account_.B);
    const auto v = *BigNumber::FromHex(account_.v);
    const auto b = *BigNumber::FromHex(account_.b);
    const auto u = SrpScrambler(A, B);
    // With A = g^a and v = g^x this equals g^(b(a + ux)), the secret the client reaches from its
    // own side. For N 23, g 5, a 2, x 3, u 1 and b 2: A is 2, v is 10, and 20^2 mod 23 is 9, the
    // same as 5^10 mod 23.
    const auto S = A.ModMul(v.ModExp(u, group.N), group.N).ModExp(b, group.N);
    const auto& responses = body["ChallengeResponses"];
    // The timestamp is the client's own, since it is part of the signed data and the two sides
    // must sign the same text.
    const auto expected =
        SrpClaimSignature(SrpDerivedKey(u, S), account_.poolName, account_.userIdForSrp,
                          *Base64Decode(account_.secretBlock), responses["TIMESTAMP"].get<std::string>());
    if (responses["PASSWORD_CLAIM_SIGNATURE"] != expected || responses["USERNAME"] != account_.userIdForSrp) {
        return Error("NotAuthorizedException", "Incorrect username or password.");
    }
    return Json({{"ChallengeParameters", nlohmann::json::object()},
                 {"AuthenticationResult",
                  {{"AccessToken", "access.token.value"},
                   {"IdToken", "id.token.value"},
                   {"RefreshToken", "refresh"},
                   {"ExpiresIn", 3600},
                   {"TokenType", "Bearer"}}}});
}

}  // namespace Halvorn::testing
