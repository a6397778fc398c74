// FakeUserPool: a user pool behind engine::FakeHttpTransport for the client's tests. It plays the server
// side of SRP with the known-answer table's server secret b, so it checks the claim signature that the
// client computes with its own fresh random secret. Other operations answer what a test scripts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "tests/marketplace/accounts/SrpKnownAnswers.h"

namespace Halvorn::testing {

class FakeUserPool {
  public:
    // The table case with a server secret: its pool, user and password are the pool's one account.
    FakeUserPool();

    const SrpKnownAnswer& Account() const { return account_; }
    engine::HttpClient& Http() { return http_; }
    engine::FakeHttpTransport& Transport() { return *transport_; }

    // The operation named by a request's X-Amz-Target, and its JSON body.
    static std::string OperationOf(const engine::HttpRequest& request);
    static nlohmann::json BodyOf(const engine::HttpRequest& request);

    // Replaces the answer of one operation (by name) with a scripted reply.
    void Script(std::string operation, std::function<engine::FakeHttpReply(const nlohmann::json&)> reply);

    static engine::FakeHttpReply Error(std::string type, std::string message);

  private:
    engine::FakeHttpReply Answer(const engine::HttpRequest& request);
    engine::FakeHttpReply VerifyClaim(const nlohmann::json& body) const;

    SrpKnownAnswer account_;
    std::string clientPublic_;
    std::shared_ptr<engine::FakeHttpTransport> transport_;
    engine::HttpClient http_;
    std::map<std::string, std::function<engine::FakeHttpReply(const nlohmann::json&)>> scripts_;
};

}  // namespace Halvorn::testing
