// SCROLL_PANEL: which marketplace list reached its bottom (the payload of Events::OnScrolledToBottom).
// The list scroll watcher of the marketplace screens raises it.
#pragma once

#include <cstdint>

namespace Halvorn {

enum class SCROLL_PANEL : std::uint8_t {
    BUY = 0,
    SELL = 1,
    MY_AUCTIONS = 2,
    MY_LOGS = 3,
    SIMILAR_ITEMS = 4,
    SEARCH_ITEMS = 5,
};

}  // namespace Halvorn
