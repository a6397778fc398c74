// ListPage: the paging state of one marketplace list: the index of the next row to build while a page
// is being turned into rows, and the continuation token of that list's last non-empty page. Each list
// keeps its own token, so paging one list never continues another list's pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "marketplace/client/ScrollPanel.h"

namespace Halvorn {

inline constexpr std::int32_t kPageSize = 10;
inline constexpr int kListCount = 6;

struct ListPage {
    int nextRow = 0;  // 0 whenever no population runs
    std::optional<std::string> nextToken;

    bool HasMore() const { return nextToken.has_value() && !nextToken->empty(); }
};

inline int ListIndex(SCROLL_PANEL list) {
    return static_cast<int>(list);
}

}  // namespace Halvorn
