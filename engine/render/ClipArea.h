// ClipArea: implemented by UI components whose descendants are drawn and hit only inside a canvas
// rectangle (a scroll view's viewport). Nested areas intersect.
#pragma once

#include "engine/render/ScreenRect.h"

namespace engine {

class ClipArea {
  public:
    virtual ~ClipArea() = default;
    // The rectangle on the canvas (UI view) that the descendants are limited to.
    virtual ScreenRect ClipRect() const = 0;
};

}  // namespace engine
