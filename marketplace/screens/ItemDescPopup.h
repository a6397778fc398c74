// ItemDescPopup: the description of a game item, opened from a lot or a holding.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"

namespace Halvorn {

class ItemDescPopup : public engine::Component {
  public:
    engine::ComponentRef<engine::TextLabel> descriptionText;

    // Fills the shell's description popup and shows it.
    static void Show(const std::string& description);
};

}  // namespace Halvorn
