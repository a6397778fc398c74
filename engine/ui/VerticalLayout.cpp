// VerticalLayout: top-down stacking of rows.
#include "engine/ui/VerticalLayout.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"

namespace engine {
namespace {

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
    float cursor = -PaddingTop;
    int rows = 0;
    for (ObjectHandle handle : GetTransform().Children()) {
        GameObject* child = GetScene().Get(handle);
        if (child == nullptr || !child->ActiveSelf()) {
            continue;
        }
        const float height = RowHeightOf(*child, RowHeight);
        if (rows > 0) {
            cursor -= Spacing;
        }
        Transform& transform = child->GetTransform();
        transform.SetLocalPosition({transform.LocalPosition().x, cursor - height * 0.5f});
        cursor -= height;
        ++rows;
    }
    return -cursor + PaddingBottom;
}

void RegisterVerticalLayout(ComponentRegistry& registry) {
    registry.Register<VerticalLayout>("VerticalLayout", [](Fields<VerticalLayout>& f) {
        f.Field("Spacing", &VerticalLayout::Spacing)
            .Field("PaddingTop", &VerticalLayout::PaddingTop)
            .Field("PaddingBottom", &VerticalLayout::PaddingBottom)
            .Field("RowHeight", &VerticalLayout::RowHeight);
    });
}

}  // namespace engine
