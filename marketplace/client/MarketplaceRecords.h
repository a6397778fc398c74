// MarketplaceRecords: every record of the marketplace's answers and requests, in one include.
#pragma once

#include "marketplace/client/AnswerDecoder.h"
#include "marketplace/client/AnswerEnvelope.h"
#include "marketplace/client/AuctionRecords.h"
#include "marketplace/client/ItemRecords.h"
#include "marketplace/client/LeaderboardRecords.h"
#include "marketplace/client/LogRecords.h"
#include "marketplace/client/MutationEnvelopes.h"
#include "marketplace/client/PriceHistoryRecords.h"
#include "marketplace/client/ProfileRecords.h"
#include "marketplace/client/QueryEnvelopes.h"
#include "marketplace/client/RecordVariables.h"
