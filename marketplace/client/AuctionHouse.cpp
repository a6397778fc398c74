// AuctionHouse: the shape shared by every operation task, the nineteen operations with their
// documents, variables, events and input-blocker rules, and the price history and log updates.
#include "marketplace/client/AuctionHouse.h"

#include <utility>

#include "engine/config/Settings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AnswerDecoder.h"
#include "marketplace/client/Events.h"
#include "marketplace/client/RecordVariables.h"

namespace Halvorn {
namespace {

// What an operation does with the input blocker.
enum class Blocker {
    Untouched,
    RaiseOnly,      // raised at the start and left up for the caller to lower
    RaiseAndLower,  // raised at the start, lowered once the answer is handled
};

template <class Envelope>
struct Operation {
    const char* document;
    GraphQLKind kind;
    Evt<Envelope>* event = nullptr;  // raised for a complete answer; null for none
    Blocker blocker = Blocker::Untouched;
};

// The variables of a paged list: those given, then `nextToken` when it asks for a later page.
GraphQLVariables Paged(GraphQLVariables variables, const PageToken& nextToken) {
    if (nextToken && !nextToken->empty()) {
        variables.Add("nextToken", *nextToken);
    }
    return variables;
}

// The game-wide lists put the game first: gameId, limit, then nextToken for a later page.
GraphQLVariables GameList(const std::string& gameId, std::int32_t limit, const PageToken& nextToken) {
    return Paged(GraphQLVariables().Add("gameId", gameId).Add("limit", limit), nextToken);
}

// The request of one operation. Without its document there is nothing to send: the call is left
// invalid, which the frame treats as a failed request.
engine::HttpCall Post(const GraphQLClient& client, const char* name, GraphQLKind kind,
                      const GraphQLVariables& variables, std::chrono::milliseconds timeout) {
    std::optional<GraphQLDocument> document = client.Find(name, kind);
    if (!document) {
        engine::LogError(std::string("Marketplace query document missing: ") + std::string(KindWord(kind)) +
                         " " + name);
        return {};
    }
    document->SetArguments(variables);
    return client.Post(*document, engine::HttpClient::Current(), timeout);
}

// Waits once per frame until the call has ended; a call that was never sent ends at once. A plain
// function for the same reason as Ended.
engine::WaitUntil Answer(const engine::HttpCall& call) {
    return engine::WaitUntil([call] { return !call.Valid() || call.Done(); });
}

// The answer text decoded as the operation's envelope; none when no answer arrived or it is not one.
template <class Envelope>
std::optional<Envelope> Decoded(const engine::HttpCall& call) {
    if (!call.Valid() || !call.Done() || !call.Response().Answered()) {
        return std::nullopt;
    }
    return DecodeAnswer<Envelope>(call.Response().body);
}

template <class Envelope>
void CallBack(const OperationResult<Envelope>& result, const std::optional<Envelope>& envelope) {
    if (result) {
        result(envelope);
    }
}

// The frame of every operation: blocker, post, wait frame by frame, decode, event, blocker, callback.
// The client asset is read only before the first wait, while the house is known to live.
template <class Envelope>
engine::Task Run(const GraphQLClient& client, std::chrono::milliseconds timeout,
                 Operation<Envelope> operation, GraphQLVariables variables,
                 OperationResult<Envelope> result) {
    if (operation.blocker != Blocker::Untouched) {
        APIManager::BlockInput(true);
    }
    const engine::HttpCall call = Post(client, operation.document, operation.kind, variables, timeout);
    co_await Answer(call);
    const std::optional<Envelope> envelope = Decoded<Envelope>(call);
    if (operation.event != nullptr && IsComplete(envelope)) {
        operation.event->Invoke(*envelope);
    }
    if (operation.blocker == Blocker::RaiseAndLower) {
        APIManager::BlockInput(false);
    }
    CallBack(result, envelope);
}

// A refresh without a profile (no answer, or an error answer without data) is a failure as callers
// count it: the error dialog, and the blocker lowered.
void ShowRefreshFailure(const std::optional<Profile>& profile) {
    if (profile && profile->data) {
        return;
    }
    APIManager::ShowSomethingWentWrong();
}

// The bid, then the profile refresh on the house itself once the bid's answer has been handled.
engine::Task BidThenRefresh(const GraphQLClient& client, std::chrono::milliseconds timeout,
                            GraphQLVariables variables, BidResult result) {
    const engine::HttpCall call = Post(client, "bid", GraphQLKind::Mutation, variables, timeout);
    co_await Answer(call);
    CallBack(result, Decoded<::Bid>(call));
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr || !house->Object().ActiveInHierarchy()) {
        engine::LogError("Marketplace profile refresh after a bid: no active AuctionHouse");
        co_return;
    }
    house->StartIndependentTask(house->GetMyProfile(ShowRefreshFailure));
}

}  // namespace

void AuctionHouse::Awake() {
    Singleton<AuctionHouse>::Awake();
    if (!IsRegisteredInstance()) {
        return;  // a second house, on its way out
    }
    Configure(engine::Settings::Current());
}

void AuctionHouse::Configure(const engine::Settings& settings) {
    graphApi.SetEndpoint(settings.GetString("marketplace.endpoint", "http://127.0.0.1:4100/graphql"));
    for (const auto& problem : graphApi.LoadDirectory(
             settings.GetString("marketplace.queryDocuments", engine::ContentPath("graphql").string()))) {
        engine::LogError(problem.Describe());
    }
    configuration.gameId = settings.GetString("marketplace.gameId");
    const double seconds = settings.GetDouble("marketplace.timeoutSeconds", 15.0);
    timeout_ = std::chrono::milliseconds(static_cast<long long>((seconds > 0 ? seconds : 15.0) * 1000.0));
}

void AuctionHouse::Open() {
    if (engine::GameObject* root = halvorn.Get()) {
        root->SetActive(true);
    }
}

void AuctionHouse::Close() {
    if (engine::GameObject* root = halvorn.Get()) {
        root->SetActive(false);
    }
}

engine::Task AuctionHouse::GetUserAuctions(std::string userId, std::int32_t limit, PageToken nextToken,
                                           OperationResult<GetUserAuction> result) {
    GraphQLVariables variables =
        Paged(GraphQLVariables().Add("userId", std::move(userId)).Add("limit", limit), nextToken);
    return Run<GetUserAuction>(graphApi, timeout_,
                               {"getUserAuctions", GraphQLKind::Query, nullptr, Blocker::RaiseOnly},
                               std::move(variables), std::move(result));
}

engine::Task AuctionHouse::GetMyProfile(OperationResult<Profile> result) {
    return Run<Profile>(
        graphApi, timeout_,
        {"getMyProfile", GraphQLKind::Query, &Events::OnProfileReceived, Blocker::RaiseAndLower}, {},
        std::move(result));
}

engine::Task AuctionHouse::GetMyProfileWithoutRaycastBlocker(OperationResult<Profile> result) {
    return Run<Profile>(graphApi, timeout_, {"getMyProfile", GraphQLKind::Query, &Events::OnProfileReceived},
                        {}, std::move(result));
}

engine::Task AuctionHouse::GetProfile(std::string screenName, OperationResult<Profile> result) {
    return Run<Profile>(graphApi, timeout_, {"getProfile", GraphQLKind::Query},
                        GraphQLVariables().Add("screenName", std::move(screenName)), std::move(result));
}

engine::Task AuctionHouse::GetAuctions(std::string itemName, std::int32_t limit, PageToken nextToken,
                                       OperationResult<GetAuction> result) {
    GraphQLVariables variables =
        Paged(GraphQLVariables().Add("itemName", std::move(itemName)).Add("limit", limit), nextToken);
    return Run<GetAuction>(graphApi, timeout_,
                           {"getAuctions", GraphQLKind::Query, &Events::OnAuctionsReceived},
                           std::move(variables), std::move(result));
}

engine::Task AuctionHouse::GetInventory(std::int32_t limit, PageToken nextToken, InventoryResult result) {
    GraphQLVariables variables = Paged(GraphQLVariables().Add("limit", limit), nextToken);
    return Run<Halvorn::GetInventory>(graphApi, timeout_,
                                      {"getInventory", GraphQLKind::Query, &Events::OnInventoryReceived},
                                      std::move(variables), std::move(result));
}

engine::Task AuctionHouse::GetMyInventoryByGame(std::int32_t limit, PageToken nextToken,
                                                MyInventoryResult result) {
    GraphQLVariables variables = Paged(GraphQLVariables().Add("limit", limit), nextToken);
    variables.Add("gameId", configuration.gameId);
    return Run<Halvorn::GetMyInventoryByGame>(
        graphApi, timeout_,
        {"getMyInventorybyGame", GraphQLKind::Query, &Events::OnMyInventoryByGameReceived},
        std::move(variables), std::move(result));
}

engine::Task AuctionHouse::GetMyLogs(std::int32_t /*limit*/, PageToken nextToken, LogsResult result) {
    GraphQLVariables variables = Paged(GraphQLVariables(), nextToken);
    return Run<::GetMyLogs>(graphApi, timeout_,
                            {"getMyLogs", GraphQLKind::Query, &Events::OnMyLogByGameReceived},
                            std::move(variables), std::move(result));
}

engine::Task AuctionHouse::GetAuctionsByGame(std::int32_t limit, PageToken nextToken,
                                             OperationResult<GetAuctionbyGame> result) {
    return Run<GetAuctionbyGame>(graphApi, timeout_,
                                 {"getAuctionsbyGame", GraphQLKind::Query, &Events::OnAuctionsByGameReceived},
                                 GameList(configuration.gameId, limit, nextToken), std::move(result));
}

engine::Task AuctionHouse::GetGameItemsByGame(std::int32_t limit, PageToken nextToken,
                                              OperationResult<GetGameItembyGame> result) {
    return Run<GetGameItembyGame>(
        graphApi, timeout_, {"getGameItemsbyGame", GraphQLKind::Query, &Events::OnGameItemByGameReceived},
        GameList(configuration.gameId, limit, nextToken), std::move(result));
}

// Also calls back with none when nothing could be decoded, so the caller's failure branch runs.
engine::Task AuctionHouse::GetMyGameScore(OperationResult<GetGameHighScorebyGame> result) {
    return Run<GetGameHighScorebyGame>(
        graphApi, timeout_, {"getMyGameScore", GraphQLKind::Query, &Events::OnGameHighScorebyGameeReceived},
        GraphQLVariables().Add("gameId", configuration.gameId), std::move(result));
}

engine::Task AuctionHouse::GetAllUserScore(OperationResult<GetHighScoresForAllPlayer> result) {
    return Run<GetHighScoresForAllPlayer>(
        graphApi, timeout_,
        {"getHighScores", GraphQLKind::Query, &Events::OnGetHighScoresForAllPlayerReceived},
        GraphQLVariables().Add("gameId", configuration.gameId), std::move(result));
}

engine::Task AuctionHouse::GetPriceHistory(std::string itemId, std::int32_t days,
                                           OperationResult<ItemPriceHistory> result) {
    return Run<ItemPriceHistory>(graphApi, timeout_, {"getPriceHistory", GraphQLKind::Query},
                                 GraphQLVariables().Add("itemId", std::move(itemId)).Add("days", days),
                                 std::move(result));
}

engine::Task AuctionHouse::GetMyLogUpdates(LogsResult result) {
    return Run<::GetMyLogs>(graphApi, timeout_, {"getMyLogUpdates", GraphQLKind::Query}, GraphQLVariables(),
                            std::move(result));
}

engine::Task AuctionHouse::CreateAuction(AuctionInput newAuction, CreateAuctionResult result) {
    return Run<::CreateAuction>(graphApi, timeout_, {"createAuction", GraphQLKind::Mutation},
                                GraphQLVariables().Add("newAuction", ToGraphQLValue(newAuction)),
                                std::move(result));
}

engine::Task AuctionHouse::CancelAuction(std::string auctionId, CancelAuctionResult result) {
    return Run<::CancelAuction>(graphApi, timeout_, {"cancelAuction", GraphQLKind::Mutation},
                                GraphQLVariables().Add("auctionId", std::move(auctionId)), std::move(result));
}

engine::Task AuctionHouse::Buyout(std::string auctionId, BuyoutResult result) {
    return Run<::Buyout>(graphApi, timeout_, {"buyout", GraphQLKind::Mutation},
                         GraphQLVariables().Add("auctionId", std::move(auctionId)), std::move(result));
}

engine::Task AuctionHouse::Bid(std::string auctionId, float bid, BidResult result) {
    return BidThenRefresh(graphApi, timeout_,
                          GraphQLVariables().Add("auctionId", std::move(auctionId)).Add("bid", bid),
                          std::move(result));
}

engine::Task AuctionHouse::UpdateInventory(std::string itemId, std::int32_t count,
                                           UpdateInventoryResult result) {
    return Run<::UpdateInventory>(graphApi, timeout_, {"updateInventory", GraphQLKind::Mutation},
                                  GraphQLVariables()
                                      .Add("gameId", configuration.gameId)
                                      .Add("itemId", std::move(itemId))
                                      .Add("count", count),
                                  std::move(result));
}

engine::Task AuctionHouse::PushInventory(std::vector<InventoryDelta> inventoryDelta,
                                         PushInventoryResult result) {
    return Run<::PushInventory>(graphApi, timeout_, {"pushInventory", GraphQLKind::Mutation},
                                GraphQLVariables()
                                    .Add("gameId", configuration.gameId)
                                    .Add("inventoryDelta", ToGraphQLValue(inventoryDelta)),
                                std::move(result));
}

engine::Task AuctionHouse::UpdateHighScore(std::int32_t score, UpdateHighScoreResult result) {
    return Run<::UpdateHighScore>(graphApi, timeout_, {"setHighScore", GraphQLKind::Mutation},
                                  GraphQLVariables().Add("gameId", configuration.gameId).Add("score", score),
                                  std::move(result));
}

void RegisterAuctionHouse(engine::ComponentRegistry& registry) {
    registry.Register<AuctionHouse>("AuctionHouse", [](engine::Fields<AuctionHouse>& fields) {
        fields.Field("halvorn", &AuctionHouse::halvorn);
    });
}

}  // namespace Halvorn
