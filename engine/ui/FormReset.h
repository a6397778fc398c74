// FormReset: a form that opens clean. Each time its object becomes active (the panel is shown), every
// text field beneath it is emptied (except those the form keeps, such as the e-mail a player signs in
// with) and the listed message lines are hidden, so nothing typed or reported on an earlier visit shows
// again. What a flow carries into the form (a value filled in for the player) is written after the
// panel is shown.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"

namespace engine {

class ComponentRegistry;

class FormReset : public Component {
  public:
    std::vector<ObjectRef> Messages;  // hidden each time the form opens
    std::vector<ObjectRef> Keep;      // fields whose text stays

    void OnEnable() override;
    // Empties the fields and hides the message lines now.
    void Reset();
};

void RegisterFormReset(ComponentRegistry& registry);

}  // namespace engine
