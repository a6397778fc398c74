// The reward of a rewarded ad watched to its end, shared by both ad managers: the coin effects, the
// report to the reward verification, the ad-reward panel and the profile loads that bring the credited
// balance on screen.
//
// The report is a POST to "rewards.endpoint" of the body {"user_id":"<GameManager::UserID>"} with the
// player's access token (Authorization) and the network's one-time view ticket (X-Ad-View-Ticket): the
// service credits only the signed-in player, once per completed view. The answer is only logged.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/net/HttpMessage.h"

namespace ads {

inline constexpr const char* kViewTicketHeader = "X-Ad-View-Ticket";

// Sends the report and logs how it went: "Sending data to server: <body>", then "Request succeeded.
// Response: <text>" or "Request failed. Error: <error>".
engine::Task checkVerification(std::string viewTicket);
// What the player is told of the answer: "You earned 10 coins. Your balance is now 110.000." (the
// balance the service answers, in the player's culture), or why the view paid nothing (the ad
// was loaded for nobody or another player, already paid, too old, the hourly limit, no connection).
std::string RewardOutcomeText(const engine::HttpResponse& response);
// Three profile reloads without the input blocker, after waits of 0, 1 and 2 s of real time.
engine::Task ReCallProfile();
// The whole reward path, run on the main thread; its tasks belong to `owner`.
void GiveAdReward(engine::Component& owner, std::string viewTicket);

}  // namespace ads
