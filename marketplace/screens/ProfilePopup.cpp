// ProfilePopup: filling the popup and fetching the player's picture.
#include "marketplace/screens/ProfilePopup.h"

#include "engine/render/Graphics.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {
namespace {

// Fills the shell's shared profile popup and fetches the player's picture. The two static entry
// points turn different profile records into one ShownProfile, with missing texts made empty, and
// hand it to Show. Show sets the labels and makes the popup visible at once, while the picture
// follows from a task that finds the popup again through a reference.
ProfilePopup* SharedProfilePopup() {
    return SharedPopup<ProfilePopup>(&UIManager::profilePopup);
}

}  // namespace

void ProfilePopup::ShowPlayer(const PlayerProfile& player) {
    if (ProfilePopup* popup = SharedProfilePopup()) {
        // The screen name is dereferenced only when it is not empty, which also means it is set.
        // The conditional yields a temporary string that the const reference keeps alive for the
        // block.
        const std::string& shown =
            player.screenName.value_or("").empty() ? player.name.value_or("") : *player.screenName;
        popup->Show({shown, player.title.value_or(""), player.buyCount, player.buyAmount, player.soldCount,
                     player.soldAmount, player.imageUrl.value_or("")});
    }
}

void ProfilePopup::ShowOwn(const GetMyProfile& me) {
    if (ProfilePopup* popup = SharedProfilePopup()) {
        popup->Show({me.name.value_or(""), me.title.value_or(""), me.buyCount, me.buyAmount, me.soldCount,
                     me.soldAmount, me.imageUrl.value_or("")});
    }
}

void ProfilePopup::Show(const ShownProfile& profile) {
    const NumberCulture culture = NumberCulture::Current();
    SetLabel(usernameText, profile.name);
    SetLabel(titleText, profile.title);
    SetLabel(lifetimePurchasedText, std::to_string(profile.buyCount));
    SetLabel(lifetimeSpentText, culture.Format(profile.buyAmount));
    SetLabel(lifetimeSoldText, std::to_string(profile.soldCount));
    SetLabel(lifetimeEarnedText, culture.Format(profile.soldAmount));
    Object().SetActive(true);
    engine::Image* image = profileImage.Get();
    if (image == nullptr) {
        return;
    }
    // The authored picture stands until the player's own has arrived; the last player's never shows.
    if (!rememberedPicture_) {
        // Taken once, before any download started here can replace it; later calls go back to this
        // same sprite.
        authoredPicture_ = image->Sprite;
        rememberedPicture_ = true;
    }
    image->SetSprite(authoredPicture_);
    // Stopped before the check for an empty address, so a player without a picture does not
    // receive the previous player's late download.
    pictureLoad_.Stop();
    if (profile.imageUrl.empty()) {
        return;
    }
    pictureLoad_ = StartTask(APIManager::GetImageFromUrl(
        profile.imageUrl, [self = RefTo(*this)](const DownloadedPicture& download) {
            ProfilePopup* popup = self.Get();
            // The popup may be gone by the time the answer comes, and a placeholder leaves the
            // authored picture standing.
            if (popup == nullptr || download.IsPlaceholder()) {
                return;
            }
            if (auto picture = engine::Graphics::PictureFromBytes(*download.bytes)) {
                if (engine::Image* target = popup->profileImage.Get()) {
                    target->SetPicture(picture.Value());
                }
            }
        }));
}

}  // namespace Halvorn
