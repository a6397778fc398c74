// ProfilePopup: another player's public profile (a lot's seller), in the shell's profile popup.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"
#include "marketplace/client/ProfileRecords.h"

namespace Halvorn {

class ProfilePopup : public engine::Component {
  public:
    engine::ComponentRef<engine::TextLabel> usernameText;
    engine::ComponentRef<engine::TextLabel> titleText;
    engine::ComponentRef<engine::TextLabel> lifetimePurchasedText;
    engine::ComponentRef<engine::TextLabel> lifetimeSpentText;
    engine::ComponentRef<engine::TextLabel> lifetimeSoldText;
    engine::ComponentRef<engine::TextLabel> lifetimeEarnedText;

    // Fills the shell's profile popup from `player` and shows it.
    static void ShowPlayer(const PlayerProfile& player);
};

}  // namespace Halvorn
