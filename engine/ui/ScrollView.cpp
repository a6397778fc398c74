// ScrollView: scrolling, clamping, content placement and position notifications.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

// Keeps one scroll offset in pixels, counted down from the top, and moves the content object to
// match it. Refresh measures viewport and content, then Place clamps the offset, positions the
// content and notifies. Both ways of setting the position refresh first, so their limits come from
// current sizes.
float ScrollView::ViewportHeight() const {
    const Image* viewport = Object().GetComponent<Image>();
    return viewport != nullptr ? viewport->Size.y : 0.0f;
}

ScreenRect ScrollView::ClipRect() const {
    return ImageClipRect(Object());
}

float ScrollView::VerticalNormalizedPosition() const {
    const float range = MaxOffset();
    return range > 0.0f ? 1.0f - offset_ / range : 1.0f;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    Refresh();
    // With content 400 high in a viewport of 100 the range is 300, so position 0.25 gives offset
    // 225.
    offset_ = (1.0f - std::clamp(position, 0.0f, 1.0f)) * MaxOffset();
    Place();
}

void ScrollView::ScrollBy(float pixels) {
    Refresh();
    offset_ += pixels;
    Place();
}

void ScrollView::Refresh() {
    viewportHeight_ = ViewportHeight();
    contentHeight_ = 0.0f;
    if (GameObject* content = Content.Get()) {
        if (auto* layout = content->GetComponent<VerticalLayout>()) {
            contentHeight_ = layout->Arrange();
        } else if (const auto* image = content->GetComponent<Image>()) {
            contentHeight_ = image->Size.y;
        }
    }
    Place();
}

void ScrollView::Place() {
    offset_ = std::clamp(offset_, 0.0f, MaxOffset());
    if (GameObject* content = Content.Get()) {
        Transform& transform = content->GetTransform();
        // At offset 0 the content's origin sits on the viewport's top edge; scrolling down raises
        // it.
        transform.SetLocalPosition({transform.LocalPosition().x, viewportHeight_ * 0.5f + offset_});
    }
    const float position = VerticalNormalizedPosition();
    if (position != notified_) {
        // Stored before the call, so a listener that leads back here with the same position does
        // not notify again.
        notified_ = position;
        OnValueChanged.Invoke(position);
    }
}

void RegisterScrollView(ComponentRegistry& registry) {
    registry.Register<ScrollView>("ScrollView", [](Fields<ScrollView>& f) {
        f.Field("Content", &ScrollView::Content).Field("WheelStep", &ScrollView::WheelStep);
    });
}

}  // namespace engine
