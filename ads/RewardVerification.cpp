// The reward path: coin effects, verification report, panel 16, profile load and timed reloads.
#include "ads/RewardVerification.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/config/Settings.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/net/HttpWait.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/NumberCulture.h"

namespace ads {
namespace {

// GiveAdReward starts the effects on screen and the server report side by side, without waiting
// for the report's answer. checkVerification posts the ticket, suspends until the call is over and
// gives the response to RewardOutcomeText, whose sentence is what the player reads. The profile is
// not updated from that answer: it is loaded afresh, once at once and then again by ReCallProfile.
// The report and the timed reloads are tasks of the owner component, while each profile load is a
// task of the AuctionHouse.
constexpr int kAdRewardPanel = 16;
constexpr int kProfileReloads = 3;

// A profile answer without the profile shows the error dialog; the blocker is lowered in every case.
void ProfileArrived(const std::optional<Halvorn::Profile>& answer) {
    Halvorn::APIManager* api = Halvorn::APIManager::Instance();
    if (api == nullptr) {
        return;
    }
    // The optional is tested before its data is read, so a call that brought nothing and an answer
    // with empty data end in the same dialog.
    if (!answer || !answer->data) {
        api->SetError(Halvorn::APIManager::kSomethingWentWrong, "Okay", Halvorn::ErrorType::CustomMessage);
    }
    // Runs after an error too, and also for loads of the WithoutRaycastBlocker variant, since both
    // variants share this callback.
    api->RaycastBlock(false);
}

// Runs a profile load on the AuctionHouse, so it lives on after the task that started it.
template <class Load>
void LoadProfile(Load load) {
    Halvorn::AuctionHouse* house = Halvorn::AuctionHouse::Instance();
    if (house == nullptr) {
        engine::LogWarning("ad reward: no AuctionHouse to reload the profile");
        return;
    }
    // `load` is a pointer to an AuctionHouse member that takes the callback and returns a task,
    // which lets both profile variants go through this one null check.
    house->StartTask((house->*load)(&ProfileArrived));
}

void ShowCoinEffects(game::GameSceneUIManager& screens) {
    engine::GameObject* coins = screens.AdCoinsEffectObj.Get();
    if (coins == nullptr) {
        return;
    }
    coins->SetActive(true);
    for (const engine::ObjectHandle child : coins->GetTransform().Children()) {
        // Children are handles, looked up in the scene one by one; a handle that no longer leads
        // to an object is skipped.
        if (engine::GameObject* effect = screens.GetScene().Get(child)) {
            // A coin of the last burst still falling starts over: its effect begins when it becomes
            // active, and its old fall ends with the deactivation.
            effect->SetActive(false);
            effect->SetActive(true);
        }
    }
}

void ShowRewardPanel(game::GameSceneUIManager& screens) {
    // The size is tested first, so slot 16 is read only when the list has at least 17 entries. An
    // empty slot counts as a missing panel too.
    if (screens.PopupBG.size() <= kAdRewardPanel || !screens.PopupBG[kAdRewardPanel]) {
        engine::LogWarning("ad reward: the scene has no ad-reward panel");
        return;
    }
    screens.PopupBG[kAdRewardPanel]->SetActive(true);
}

}  // namespace

// The order of the tests decides the text: success, then no answer, then the code in the body, and
// the HTTP status last. A 401 whose body says TICKET_EXPIRED therefore gets the ticket text, not
// the sign-in text.
std::string RewardOutcomeText(const engine::HttpResponse& response) {
    if (response.Succeeded()) {
        // With `false` as third argument a malformed body throws nothing: it gives a discarded
        // value, for which is_object() is false, and the general text below is returned.
        const auto answer = nlohmann::json::parse(response.body, nullptr, false);
        // A successful response alone does not count as earned: `credited` must be true, and it
        // counts as false when missing.
        if (answer.is_object() && answer.value("credited", false) && answer.contains("amount") &&
            answer["amount"].is_number()) {
            const double amount = answer["amount"].get<double>();
            char text[64];
            // %g drops trailing zeros, so 10.0 reads "10" and 2.5 reads "2.5". Only an amount of
            // exactly 1 gets the singular.
            std::snprintf(text, sizeof text, "%g", amount);
            std::string told = std::string("You earned ") + text + (amount == 1 ? " coin." : " coins.");
            // The balance after the credit, written as the marketplace header writes balances.
            if (answer.contains("balance") && answer["balance"].is_number()) {
                // The balance is optional: without a numeric one the text ends after the coins.
                told += " Your balance is now " +
                        Halvorn::NumberCulture::Current().FormatFixed(answer["balance"].get<double>(), 3) +
                        ".";
            }
            return told;
        }
        return "The reward could not be checked. Please try again later.";
    }
    if (!response.Answered()) {
        return "The reward could not be checked: no connection. Please try again later.";
    }
    // A body that is no JSON object, or has no code, leaves `code` empty, and the status tests
    // further down decide.
    const auto answer = nlohmann::json::parse(response.body, nullptr, false);
    const std::string code = answer.is_object() ? answer.value("code", "") : "";
    if (code == "TICKET_PLAYER" || code == "WRONG_PLAYER") {
        return "This ad was not loaded for your account, so it could not pay. Please watch another one.";
    }
    if (code == "TICKET_USED") {
        return "This ad has already paid its reward.";
    }
    if (code == "TICKET_EXPIRED") {
        return "This ad was watched too long ago to pay. Please watch another one.";
    }
    if (response.status == 429) {
        return "You have watched the most rewarded ads for now. Please try again later.";
    }
    if (response.status == 401) {
        return "Please sign in again to earn rewards from ads.";
    }
    return "The reward could not be checked. Please try again later.";
}

// The ticket is taken by value because the coroutine goes on after its caller has returned; a
// reference could then point to a string that is gone.
engine::Task checkVerification(std::string viewTicket) {
    const std::string body = nlohmann::json{{"user_id", game::GameManager::UserID}}.dump();
    engine::HttpHeaders headers{{"Content-Type", "application/json"}};
    if (!game::GameManager::AccessToken.empty()) {
        headers.emplace_back("Authorization", game::GameManager::AccessToken);
    }
    if (!viewTicket.empty()) {
        headers.emplace_back(kViewTicketHeader, viewTicket);
    }
    const std::string endpoint = engine::Settings::Current().GetString("rewards.endpoint");
    engine::LogInfo("Sending data to server: " + body);
    const engine::HttpCall call = engine::HttpClient::Current().Post(endpoint, body, std::move(headers));
    // The response is read only after this wait; `call` lives in the coroutine frame and so
    // outlasts the suspension.
    co_await engine::Answered(call);
    const engine::HttpResponse& response = call.Response();
    if (response.Succeeded()) {
        engine::LogInfo("Request succeeded. Response: " + response.body);
    } else if (response.Answered()) {
        engine::LogInfo("Request failed. Error: HTTP " + std::to_string(response.status) + " " +
                        response.body);
    } else {
        engine::LogInfo("Request failed. Error: " + std::string(engine::HttpFailureName(response.failure)) +
                        ": " + response.error);
    }
    // The player is told what came of the view: the coins earned, or why it paid nothing.
    Halvorn::APIManager::ShowFailure(RewardOutcomeText(response));
}

engine::Task ReCallProfile() {
    for (int i = 0; i < kProfileReloads; ++i) {
        // The waits add up: with i = 0, 1 and 2 the reloads start about 0, 1 and 3 seconds after
        // the task began. The credit may come after an early load has read the profile, and a
        // later one then picks it up.
        co_await engine::WaitRealSeconds(i);
        LoadProfile(&Halvorn::AuctionHouse::GetMyProfileWithoutRaycastBlocker);
    }
}

void GiveAdReward(engine::Component& owner, std::string viewTicket) {
    game::GameSceneUIManager* screens = game::GameSceneUIManager::instance;
    // Only the effects and the panel need the scene's screens; the report and the profile loads
    // run without them.
    if (screens != nullptr) {
        ShowCoinEffects(*screens);
    }
    owner.StartTask(checkVerification(std::move(viewTicket)));
    if (screens != nullptr) {
        ShowRewardPanel(*screens);
    }
    LoadProfile(&Halvorn::AuctionHouse::GetMyProfile);
    owner.StartTask(ReCallProfile());
}

}  // namespace ads
