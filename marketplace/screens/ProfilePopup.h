// ProfilePopup: a player's public profile in the shell's profile popup: picture, name, title, lots bought,
// coins spent, lots sold and coins earned. A lot's seller opens it from a row; the header's profile button
// opens it with the player's own profile. Its close button hides only this popup.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "marketplace/client/ProfileRecords.h"

namespace Halvorn {

// What the popup shows of a player.
struct ShownProfile {
    std::string name;
    std::string title;
    std::int32_t buyCount = 0;
    double buyAmount = 0;
    std::int32_t soldCount = 0;
    double soldAmount = 0;
    std::string imageUrl;
};

class ProfilePopup : public engine::Component {
  public:
    engine::ComponentRef<engine::Image> profileImage;
    engine::ComponentRef<engine::TextLabel> usernameText;
    engine::ComponentRef<engine::TextLabel> titleText;
    engine::ComponentRef<engine::TextLabel> lifetimePurchasedText;
    engine::ComponentRef<engine::TextLabel> lifetimeSpentText;
    engine::ComponentRef<engine::TextLabel> lifetimeSoldText;
    engine::ComponentRef<engine::TextLabel> lifetimeEarnedText;

    // Fills the shell's profile popup from a lot's seller (shown by screen name) and shows it.
    static void ShowPlayer(const PlayerProfile& player);
    // The same with the player's own profile (shown by name).
    static void ShowOwn(const GetMyProfile& me);

    void Show(const ShownProfile& profile);

  private:
    engine::SpriteRef authoredPicture_;
    bool rememberedPicture_ = false;
    engine::TaskHandle pictureLoad_;  // the shown player's picture on its way
};

}  // namespace Halvorn
