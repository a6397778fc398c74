// Extensions::Clear: destroys every direct child of a scene node (at the end of the frame, as all
// destruction) and hands the node back so calls can be chained.
#pragma once

#include "engine/core/Transform.h"

namespace Halvorn::Extensions {

engine::Transform& Clear(engine::Transform& node);

}  // namespace Halvorn::Extensions
