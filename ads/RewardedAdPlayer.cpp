// The player of the loaded rewarded ad, and the reload when another one signs in.
#include "ads/RewardedAdPlayer.h"

#include "game/state/GameManager.h"
#include "marketplace/client/Events.h"

namespace ads {

// Compares the player named in each profile announcement with the one noted for the last load, and
// reloads when they differ; `listening_` keeps repeated calls from adding or removing the listener
// twice.
void RewardedAdPlayer::Listen() {
    if (!listening_) {
        Halvorn::Events::OnProfileReceived.AddListener(this, &RewardedAdPlayer::OnProfileReceived);
        listening_ = true;
    }
}

void RewardedAdPlayer::StopListening() {
    if (listening_) {
        Halvorn::Events::OnProfileReceived.RemoveListener(this, &RewardedAdPlayer::OnProfileReceived);
        listening_ = false;
    }
}

void RewardedAdPlayer::LoadingForCurrentPlayer() {
    loadedFor_ = game::GameManager::UserID;
}

void RewardedAdPlayer::OnProfileReceived(const Halvorn::Profile& profile) {
    const std::string player =
        profile.data && profile.data->getMyProfile ? profile.data->getMyProfile->id.value_or("") : "";
    // A profile without an id changes nothing. UserID is set before reload_, so
    // LoadingForCurrentPlayer then notes the new player.
    if (!player.empty() && player != loadedFor_) {
        game::GameManager::UserID = player;
        reload_();
    }
}

}  // namespace ads
