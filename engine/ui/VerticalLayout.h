// VerticalLayout: stacks its active children top to bottom. The object's own position is the top edge
// of the stack (so it can be a scroll view's content); each child is centred horizontally where it
// stands and given the height of its Image (or, without one, its TextLabel's box, else RowHeight),
// times its scale. With Columns above 1 the active children fill rows left to right, in columns
// ColumnWidth apart centred on the object, each row as high as its highest child: hidden children
// leave no holes.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

class VerticalLayout : public Component {
  public:
    float Spacing = 0.0f;
    float PaddingTop = 0.0f;
    float PaddingBottom = 0.0f;
    float RowHeight = 40.0f;  // for children with neither an image nor a sized label
    int Columns = 1;          // 1: children keep their horizontal position
    float ColumnWidth = 0.0f;

    // Places the children and returns the height of the whole stack, padding included.
    float Arrange();
    void Update() override { Arrange(); }
    // Children made or changed while the layout was hidden are placed as it shows, so its first frame
    // on screen (and a tap in it) sees them stacked rather than lying where they were made.
    void OnEnable() override { Arrange(); }

  private:
    std::vector<GameObject*> row_;
};

void RegisterVerticalLayout(ComponentRegistry& registry);

}  // namespace engine
