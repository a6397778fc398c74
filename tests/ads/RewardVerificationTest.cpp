// The reward path on its own: the report's body before sign-in, a failed report, failed reloads, and
// the reloads' times when the report's answer comes after the last of them.
#include <gtest/gtest.h>

#include "ads/RewardVerification.h"
#include "engine/core/GameObjectInl.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/screens/NumberCulture.h"
#include "tests/ads/AdsFixture.h"

namespace ads::testing {
namespace {

// Exercises what follows a rewarded view, first in a running scene and then as plain text. The
// scene tests call GiveAdReward through the fixture, step frames, and read the requests, log lines
// and dialogs that result. A test that needs other answers replaces the transport handler before
// giving the reward. The last tests pass hand-built responses to RewardOutcomeText, with no scene
// or transport. Owner has no behaviour; it is the component that GiveAdReward is called with.
class Owner final : public engine::Component {};

// Counts how often its object became active.
class EnableProbe final : public engine::Component {
  public:
    void OnEnable() override { ++enabled; }
    int enabled = 0;
};

class RewardVerificationTest : public AdsFixture {
  protected:
    // Repeated calls find the same "Owner" object and add another Owner component to it.
    void Reward(std::string ticket = "ticket-9") { GiveAdReward(Add<Owner>("Owner"), std::move(ticket)); }
};

TEST_F(RewardVerificationTest, BeforeSignInTheBodyCarriesAnEmptyUserId) {
    // The fixture starts signed in, so the user and token are cleared before the reward is given.
    game::GameManager::UserID.clear();
    game::GameManager::AccessToken.clear();
    Reward("");
    Frame();
    const auto rewards = Sent(&SentRequest::IsReward);
    ASSERT_EQ(rewards.size(), 1u);
    // The field stays in the body with an empty value, while the two headers checked below are
    // left out altogether.
    EXPECT_EQ(rewards[0].request.body, R"({"user_id":""})");
    EXPECT_FALSE(engine::FindHeader(rewards[0].request.headers, "Authorization"));
    EXPECT_FALSE(engine::FindHeader(rewards[0].request.headers, "X-Ad-View-Ticket"));
}

// A reward earned while the last burst still flies starts the burst again: each coin becomes active
// afresh (its effect starts over from the centre) instead of falling on from where it was.
TEST_F(RewardVerificationTest, ASecondRewardRestartsABurstStillFlying) {
    engine::Scene& scene = engine_.GetScene();
    engine::GameObject& coin = *scene.Get(scene.Get(coins_)->GetTransform().GetChild(0));
    // Added while the coin is still inactive, so the count starts at zero and the first burst
    // makes it 1.
    EnableProbe& probe = coin.AddComponent<EnableProbe>();
    Reward("ticket-1");
    Frame();
    ASSERT_TRUE(coin.ActiveInHierarchy());
    Reward("ticket-2");
    Frame();
    EXPECT_TRUE(coin.ActiveInHierarchy());
    // The active check alone would also pass if the second reward did nothing. A count of exactly
    // 2 shows that the coin was switched off and on again once.
    EXPECT_EQ(probe.enabled, 2);
}

TEST_F(RewardVerificationTest, WithoutNetworkTheReportFailsAndEveryReloadShowsTheDialog) {
    transport_->SetHandler([this](const engine::HttpRequest& request) {
        // This handler replaces the fixture's, so it has to record the request itself.
        sent_.push_back({request, engine_.GetTime().RealTime()});
        return engine::FakeHttpReply::Fail(engine::HttpFailure::Connection, "connection refused");
    });
    int dialogs = 0;
    Reward();
    // 240 frames are four seconds, enough to pass the last reload at about three seconds.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frame();
        Halvorn::APIManager* api = Halvorn::APIManager::Instance();
        if (api->IsDialogShown()) {
            ++dialogs;
            // Closing the dialog in the frame it appears makes the next failure show up as a new
            // one. Left open, the same dialog would be counted in each following frame.
            api->OkayButton();
        }
    }
    // The first "connection" is the kind of failure and the rest is the transport's own message.
    EXPECT_TRUE(Logged("Request failed. Error: connection: connection refused"));
    EXPECT_EQ(dialogs, 4) << "the load at once and each of the three reloads";
    EXPECT_EQ(Halvorn::APIManager::Instance()->ErrorMessage(), "Something went wrong!");
    EXPECT_EQ(Halvorn::APIManager::Instance()->ButtonCaption(), "Okay");
    // With the last dialog closed, no failed load may leave the input blocked.
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsInputBlocked());
}

TEST_F(RewardVerificationTest, ReloadsRunEvenWhenTheReportAnswersAfterTheLast) {
    transport_->SetHandler([this](const engine::HttpRequest& request) {
        sent_.push_back({request, engine_.GetTime().RealTime()});
        if (request.url == kRewardUrl) {
            engine::FakeHttpReply late = engine::FakeHttpReply::Answer(409, R"({"code":"TICKET_USED"})");
            // The report's answer is held back for 300 polls, which at one poll per frame is five
            // seconds, well after the last reload.
            late.delayPolls = 5 * 60;
            return late;
        }
        return engine::FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{"id":"u-1","balance":1}}})");
    });
    Reward();
    const double start = engine_.GetTime().RealTime();
    // 210 frames: past the reload at three seconds but short of the 300 the report needs.
    Seconds(3.5);
    const auto profiles = Sent(&SentRequest::IsProfile);
    // One load at once and three reloads, all sent while the report is still open.
    ASSERT_EQ(profiles.size(), 4u);
    // The fourth profile request is due three seconds after the reward, give or take two and a
    // half frames, about 0.04 s.
    EXPECT_NEAR(profiles[3].realTime - start, 3.0, 2.5 / 60.0);
    // The missing line proves that the reloads did not wait for the report. The further two
    // seconds bring the total to 330 frames, and by then it must be there.
    EXPECT_FALSE(Logged(R"(Request failed. Error: HTTP 409 {"code":"TICKET_USED"})"));
    Seconds(2.0);
    EXPECT_TRUE(Logged(R"(Request failed. Error: HTTP 409 {"code":"TICKET_USED"})"));
}

}  // namespace
}  // namespace ads::testing

namespace ads {
namespace {

// Builds a response directly, so the text can be checked without sending anything.
engine::HttpResponse Answer(long status, std::string body) {
    engine::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// What the player reads after a rewarded view, for each answer of the reward verification.
TEST(RewardOutcomeText, TellsTheCoinsEarnedOrWhyTheViewPaidNothing) {
    // Balances are written with three decimals, so 110 becomes 110.000, while amounts stay short:
    // 10, 2.5, and "1 coin" in the singular. Without a balance the second sentence is dropped. The
    // two 409 answers differ in their code alone, so the text must follow the code and not just
    // the status.
    const struct {
        const char* name;
        engine::HttpResponse response;
        const char* text;
    } cases[] = {
        {"credited", Answer(200, R"({"credited":true,"amount":10,"balance":110})"),
         "You earned 10 coins. Your balance is now 110.000."},
        {"credited a fraction", Answer(200, R"({"credited":true,"amount":2.5,"balance":1234.5})"),
         "You earned 2.5 coins. Your balance is now 1234.500."},
        {"credited, no balance", Answer(200, R"({"credited":true,"amount":1})"), "You earned 1 coin."},
        {"ad loaded for nobody", Answer(403, R"({"code":"TICKET_PLAYER"})"),
         "This ad was not loaded for your account, so it could not pay. Please watch another one."},
        {"replayed", Answer(409, R"({"code":"TICKET_USED"})"), "This ad has already paid its reward."},
        {"expired", Answer(409, R"({"code":"TICKET_EXPIRED"})"),
         "This ad was watched too long ago to pay. Please watch another one."},
        {"hourly limit", Answer(429, R"({"code":"RATE_LIMITED"})"),
         "You have watched the most rewarded ads for now. Please try again later."},
        {"token refused", Answer(401, R"({"code":"UNAUTHENTICATED"})"),
         "Please sign in again to earn rewards from ads."},
        {"malformed", Answer(200, "<html>"), "The reward could not be checked. Please try again later."},
        {"no connection", engine::HttpResponse::Failed(engine::HttpFailure::Connection, "refused"),
         "The reward could not be checked: no connection. Please try again later."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewardOutcomeText(c.response), c.text) << c.name;
    }
}

// The new balance is written as the header writes it, in the player's culture.
TEST(RewardOutcomeText, WritesTheNewBalanceInThePlayersCulture) {
    // The same balance, 110.25, is used for both marks. The third decimal is filled with a zero,
    // giving 110.250 or 110,250.
    const struct {
        char decimalMark;
        const char* text;
    } cases[] = {
        {'.', "You earned 10 coins. Your balance is now 110.250."},
        {',', "You earned 10 coins. Your balance is now 110,250."},
    };
    for (const auto& c : cases) {
        Halvorn::NumberCulture::SetCurrent({c.decimalMark});
        EXPECT_EQ(RewardOutcomeText(Answer(200, R"({"credited":true,"amount":10,"balance":110.25})")), c.text)
            << c.decimalMark;
    }
    // The culture is shared by the whole process, so it is put back for tests that expect a point.
    // A failed EXPECT does not leave the test, so this line is still reached after one.
    Halvorn::NumberCulture::SetCurrent(Halvorn::NumberCulture::Invariant());
}

}  // namespace
}  // namespace ads
