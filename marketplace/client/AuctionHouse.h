// AuctionHouse: the marketplace's single client of the marketplace GraphQL service. It holds the GraphQL
// client asset, the marketplace configuration and the root of the marketplace screens, opens and
// closes the marketplace, and offers one task per service operation.
//
// Every operation has the form Name(arguments..., result) and only builds a task: the work starts when
// the caller runs it on one of its own components. The task posts one request, checks once per frame
// whether the answer has come, decodes it, raises the operation's event on Events when the answer is
// complete, and calls `result` once with the envelope, or with none when nothing could be decoded (no
// connection, no answer within "marketplace.timeoutSeconds", an empty or non-JSON body). A task whose
// object is deactivated ends without calling back.
//
//   AuctionHouse* house = AuctionHouse::Instance();
//   StartTask(house->GetAuctions("", 10, page.nextToken, [this](const std::optional<GetAuction>& answer) {
//       if (!answer || !answer->data) { /* "Something went wrong!" dialog, lower the blocker */ return; }
//       const GetAuctions& lots = *answer->data->getAuctions;  // keep lots.nextToken for the next page
//   }));
//
// Paging: pass the previous page's nextToken back unchanged; none or "" asks for the first page. The
// sign-in flow stores the access token with house->graphApi.SetAccessToken(token) (any thread).
// Input blocker: GetMyProfile raises and lowers it; GetUserAuctions raises it and leaves it to the
// caller; every other operation leaves it to the caller.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "marketplace/client/GraphQLClient.h"
#include "marketplace/client/LeaderboardRecords.h"
#include "marketplace/client/LogRecords.h"
#include "marketplace/client/MutationEnvelopes.h"
#include "marketplace/client/PriceHistoryRecords.h"
#include "marketplace/client/QueryEnvelopes.h"
#include "marketplace/client/Singleton.h"

namespace engine {
class ComponentRegistry;
class Settings;
}  // namespace engine

namespace Halvorn {

// The answer of one operation, or none when nothing could be decoded.
template <class Envelope>
using OperationResult = std::function<void(const std::optional<Envelope>&)>;

// A page token as the previous page carried it; none or empty asks for the first page.
using PageToken = std::optional<std::string>;

// The marketplace configuration asset: this game's identifier at the service ("marketplace.gameId").
struct Configuration {
    std::string gameId;
};

// The answer types, named outside AuctionHouse, whose operations share their names.
using BidResult = OperationResult<::Bid>;
using BuyoutResult = OperationResult<::Buyout>;
using CancelAuctionResult = OperationResult<::CancelAuction>;
using CreateAuctionResult = OperationResult<::CreateAuction>;
using UpdateInventoryResult = OperationResult<::UpdateInventory>;
using PushInventoryResult = OperationResult<::PushInventory>;
using UpdateHighScoreResult = OperationResult<::UpdateHighScore>;
using InventoryResult = OperationResult<GetInventory>;
using MyInventoryResult = OperationResult<GetMyInventoryByGame>;
using LogsResult = OperationResult<::GetMyLogs>;

class AuctionHouse : public Singleton<AuctionHouse> {
  public:
    // Registers the singleton, then sets up the client asset and the configuration from the settings
    // of this process (endpoint, query documents, game id, timeout).
    void Awake() override;

    // Sets up the client asset and configuration from `settings`: "marketplace.endpoint",
    // "marketplace.queryDocuments" (folder of *.graphql files), "marketplace.gameId" and
    // "marketplace.timeoutSeconds" (15 when unset). Document files that cannot be used are logged.
    void Configure(const engine::Settings& settings);

    // Shows and hides the marketplace screens under `halvorn`.
    void Open();
    void Close();

    // Queries.
    engine::Task GetUserAuctions(std::string userId, std::int32_t limit, PageToken nextToken,
                                 OperationResult<GetUserAuction> result);
    engine::Task GetMyProfile(OperationResult<Profile> result);
    engine::Task GetMyProfileWithoutRaycastBlocker(OperationResult<Profile> result);
    engine::Task GetProfile(std::string screenName, OperationResult<Profile> result);
    engine::Task GetAuctions(std::string itemName, std::int32_t limit, PageToken nextToken,
                             OperationResult<GetAuction> result);
    engine::Task GetInventory(std::int32_t limit, PageToken nextToken, InventoryResult result);
    engine::Task GetMyInventoryByGame(std::int32_t limit, PageToken nextToken, MyInventoryResult result);
    // `limit` is accepted and not sent: the service pages the log by its own size.
    engine::Task GetMyLogs(std::int32_t limit, PageToken nextToken, LogsResult result);
    engine::Task GetAuctionsByGame(std::int32_t limit, PageToken nextToken,
                                   OperationResult<GetAuctionbyGame> result);
    engine::Task GetGameItemsByGame(std::int32_t limit, PageToken nextToken,
                                    OperationResult<GetGameItembyGame> result);
    engine::Task GetMyGameScore(OperationResult<GetGameHighScorebyGame> result);
    engine::Task GetAllUserScore(OperationResult<GetHighScoresForAllPlayer> result);

    // Beside the nineteen operations of the service's catalogue, two reads of the marketplace's own:
    // An item's settled sales per day over the last `days` days (1 to 30), document
    // "getPriceHistory" with `itemId`, `days`. No event; the input blocker is untouched.
    engine::Task GetPriceHistory(std::string itemId, std::int32_t days,
                                 OperationResult<ItemPriceHistory> result);
    // The newest page of the player's log with each entry's id, document "getMyLogUpdates" without
    // arguments, for the trade notifications. No event; the input blocker is untouched.
    engine::Task GetMyLogUpdates(LogsResult result);

    // Mutations.
    engine::Task CreateAuction(AuctionInput newAuction, CreateAuctionResult result);
    engine::Task CancelAuction(std::string auctionId, CancelAuctionResult result);
    engine::Task Buyout(std::string auctionId, BuyoutResult result);
    // After calling back, refreshes the profile (GetMyProfile run on this component) so the shown
    // balance follows; a failed refresh shows "Something went wrong!".
    engine::Task Bid(std::string auctionId, float bid, BidResult result);
    engine::Task UpdateInventory(std::string itemId, std::int32_t count, UpdateInventoryResult result);
    engine::Task PushInventory(std::vector<InventoryDelta> inventoryDelta, PushInventoryResult result);
    engine::Task UpdateHighScore(std::int32_t score, UpdateHighScoreResult result);

    // Scene fields. The access token in `graphApi` is stored by the sign-in flow.
    GraphQLClient graphApi;
    Configuration configuration;
    engine::ObjectRef halvorn;

  private:
    std::chrono::milliseconds timeout_{15000};
};

// Registers AuctionHouse with its scene field "halvorn".
void RegisterAuctionHouse(engine::ComponentRegistry& registry);

}  // namespace Halvorn
