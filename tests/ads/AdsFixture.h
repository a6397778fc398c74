// AdsFixture: a scene for the ad managers' tests: the main-thread queue, the ad stage with the real ad
// templates, the marketplace desk (APIManager, AuctionHouse) on a fake HTTP transport, and a screen
// flow with the ad-reward panel and coin effects. The SDK layers talk to a FakeAdServer. Frames wait
// for both SDK threads to be idle before each step, so every test runs the same way every time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollSystem.h"
#include "tests/ads/FakeAdServer.h"

namespace game {
class GameSceneUIManager;
}

namespace ads::testing {

// One request the game sent, with the engine's real time when it left.
struct SentRequest {
    engine::HttpRequest request;
    double realTime = 0;
    bool IsReward() const { return request.url.ends_with("/reward"); }
    bool IsProfile() const { return request.body.find("getMyProfile") != std::string::npos; }
};

class AdsFixture : public ::testing::Test {
  protected:
    static constexpr const char* kRewardUrl = "http://rewards.test/reward";

    AdsFixture();
    ~AdsFixture() override;

    // One frame of 1/60 s, after both SDK threads have finished what they were given.
    void Frame();
    void Frames(int count);
    void Seconds(double seconds);

    template <class T>
    T& Add(const std::string& name) {
        return Object(name).template AddComponent<T>();
    }
    engine::GameObject& Object(const std::string& name);

    std::vector<SentRequest> Sent(bool (SentRequest::*kind)() const) const;
    bool Logged(const std::string& line) const;
    bool RewardShown() const;

    std::shared_ptr<FakeAdServer> server_ = std::make_shared<FakeAdServer>();
    ScopedAdServer scopedServer_{server_};
    std::shared_ptr<engine::FakeHttpTransport> transport_ = std::make_shared<engine::FakeHttpTransport>();
    engine::HttpClient http_{transport_};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
    std::vector<SentRequest> sent_;
    std::vector<std::string> log_;
    game::GameSceneUIManager* screens_ = nullptr;
    engine::ObjectHandle coins_;
};

}  // namespace ads::testing
