// ScrollView: a vertical viewport (the Image on its object gives its size) over a Content object
// that holds the rows (usually with a VerticalLayout, whose origin is the content's top edge).
// Dragging and the wheel scroll it within the content; rows are drawn and hit only inside the
// viewport. The vertical position is normalised: 1 at the top of the content, 0 at its bottom (and 1
// when everything fits). OnValueChanged reports each change of that position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/ClipArea.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ComponentRegistry;

class ScrollView : public Component, public DragHandler, public ClipArea {
  public:
    ObjectRef Content;
    float WheelStep = 60.0f;  // pixels per wheel notch
    UiEvent<float> OnValueChanged;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // Pixels scrolled down from the top.
    float ScrollOffset() const { return offset_; }
    void ScrollBy(float pixels);
    // Measures the content and viewport again and places the content (done every frame).
    void Refresh();

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void OnDrag(const PointerEventData& data) override { ScrollBy(-data.delta.y); }
    void OnScroll(float notches) override { ScrollBy(-notches * WheelStep); }
    ScreenRect ClipRect() const override;

  private:
    float ViewportHeight() const;
    float MaxOffset() const {
        return contentHeight_ > viewportHeight_ ? contentHeight_ - viewportHeight_ : 0.0f;
    }
    void Place();

    float offset_ = 0.0f;
    float contentHeight_ = 0.0f;
    float viewportHeight_ = 0.0f;
    float notified_ = 1.0f;
};

void RegisterScrollView(ComponentRegistry& registry);

}  // namespace engine
