// Events: the marketplace's named events, all made together before first use and never replaced. The
// service operations raise theirs for a complete answer, before calling back. Main thread only.
#pragma once

#include "marketplace/client/Evt.h"
#include "marketplace/client/LeaderboardRecords.h"
#include "marketplace/client/LogRecords.h"
#include "marketplace/client/QueryEnvelopes.h"
#include "marketplace/client/ScrollPanel.h"

namespace Halvorn {

struct Events {
    static inline Evt<> OnAuctionHouseInitialized;
    static inline Evt<GetUserAuction> OnUserAuctionReceived;
    static inline Evt<Profile> OnProfileReceived;
    static inline Evt<GetAuction> OnAuctionsReceived;
    static inline Evt<GetInventory> OnInventoryReceived;
    static inline Evt<GetMyInventoryByGame> OnMyInventoryByGameReceived;
    static inline Evt<GetMyLogs> OnMyLogByGameReceived;
    static inline Evt<GetAuctionbyGame> OnAuctionsByGameReceived;
    static inline Evt<GetGameItembyGame> OnGameItemByGameReceived;
    static inline Evt<GetGameHighScorebyGame> OnGameHighScorebyGameeReceived;  // the doubled "e" is the name
    static inline Evt<GetHighScoresForAllPlayer> OnGetHighScoresForAllPlayerReceived;
    static inline Evt<SCROLL_PANEL> OnScrolledToBottom;
};

}  // namespace Halvorn
