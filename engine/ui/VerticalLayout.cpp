// VerticalLayout: top-down stacking of rows.
#include "engine/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"

namespace engine {
namespace {

// Arrange gathers active children into rows and endRow places each full row under the one before.
// The cursor is the y of the next free edge, starting at the object's own position and falling,
// since y points up. RowHeightOf supplies the scaled heights, made positive so that a mirrored
// child still takes up room.
float RowHeightOf(const GameObject& child, float fallback) {
    float height = fallback;
    if (const Image* image = child.GetComponent<Image>()) {
        height = image->Size.y;
    } else if (const TextLabel* label = child.GetComponent<TextLabel>();
               label != nullptr && label->Size.y > 0.0f) {
        height = label->Size.y;
    }
    return std::abs(height * child.GetTransform().LocalScale().y);
}

}  // namespace

float VerticalLayout::Arrange() {
    const int columns = Columns > 1 ? Columns : 1;
    float cursor = -PaddingTop;
    int placed = 0;
    float rowHeight = 0.0f;
    std::vector<GameObject*>& row = row_;  // kept between frames: arranging allocates nothing
    row.clear();
    const auto endRow = [&] {
        if (row.empty()) {
            return;
        }
        // placed includes this row, so it exceeds the row's size only from the second row on, and
        // no spacing precedes the first.
        if (placed > static_cast<int>(row.size())) {
            cursor -= Spacing;
        }
        for (size_t column = 0; column < row.size(); ++column) {
            Transform& transform = row[column]->GetTransform();
            // With 3 columns 100 apart, x is -100, 0 and 100; with 2 it is -50 and 50.
            const float x = columns == 1 ? transform.LocalPosition().x
                                         : (static_cast<float>(column) - (columns - 1) * 0.5f) * ColumnWidth;
            transform.SetLocalPosition({x, cursor - rowHeight * 0.5f});
        }
        cursor -= rowHeight;
        row.clear();
        rowHeight = 0.0f;
    };
    for (ObjectHandle handle : GetTransform().Children()) {
        GameObject* child = GetScene().Get(handle);
        if (child == nullptr || !child->ActiveSelf()) {
            continue;
        }
        row.push_back(child);
        rowHeight = std::max(rowHeight, RowHeightOf(*child, RowHeight));
        ++placed;
        if (static_cast<int>(row.size()) == columns) {
            endRow();
        }
    }
    // Places a last row that is not full; after a full one it does nothing.
    endRow();
    // Two rows of 40 with spacing 5 and paddings of 10 leave the cursor at -95, so the result is
    // 105.
    return -cursor + PaddingBottom;
}

void RegisterVerticalLayout(ComponentRegistry& registry) {
    registry.Register<VerticalLayout>("VerticalLayout", [](Fields<VerticalLayout>& f) {
        f.Field("Spacing", &VerticalLayout::Spacing)
            .Field("PaddingTop", &VerticalLayout::PaddingTop)
            .Field("PaddingBottom", &VerticalLayout::PaddingBottom)
            .Field("RowHeight", &VerticalLayout::RowHeight)
            .Field("Columns", &VerticalLayout::Columns)
            .Field("ColumnWidth", &VerticalLayout::ColumnWidth);
    });
}

}  // namespace engine
