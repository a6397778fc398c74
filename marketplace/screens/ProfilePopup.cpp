// ProfilePopup: a player's name, title, purchase and sale counts and amounts.
#include "marketplace/screens/ProfilePopup.h"

#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void ProfilePopup::ShowPlayer(const PlayerProfile& player) {
    ProfilePopup* popup = SharedPopup<ProfilePopup>(&UIManager::profilePopup);
    if (popup == nullptr) {
        return;
    }
    const NumberCulture culture = NumberCulture::Current();
    SetLabel(popup->usernameText, player.screenName.value_or(""));
    SetLabel(popup->titleText, player.title.value_or(""));
    SetLabel(popup->lifetimePurchasedText, std::to_string(player.buyCount));
    SetLabel(popup->lifetimeSpentText, culture.Format(player.buyAmount));
    SetLabel(popup->lifetimeSoldText, std::to_string(player.soldCount));
    SetLabel(popup->lifetimeEarnedText, culture.Format(player.soldAmount));
    UIManager::instance->profilePopup.SetActive(true);
}

}  // namespace Halvorn
