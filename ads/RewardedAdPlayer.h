// RewardedAdPlayer: keeps an ad manager's preloaded rewarded ad bound to the signed-in player. The ad
// network credits a rewarded view to the player the ad was loaded for, so an ad loaded at start-up,
// before anyone signed in, or for the player signed in before, pays nobody. Each manager tells it whom
// every rewarded load is for; once it listens, every profile announcement naming another player makes
// that player GameManager::UserID and runs the manager's reload, which loads the ad for them.
#pragma once

#include <functional>
#include <string>

#include "marketplace/client/QueryEnvelopes.h"

namespace ads {

class RewardedAdPlayer {
  public:
    explicit RewardedAdPlayer(std::function<void()> reload) : reload_(std::move(reload)) {}
    ~RewardedAdPlayer() { StopListening(); }
    // The profile event holds this object's address.
    RewardedAdPlayer(const RewardedAdPlayer&) = delete;
    RewardedAdPlayer& operator=(const RewardedAdPlayer&) = delete;

    // Profile announcements from now on (Halvorn::Events::OnProfileReceived); once only.
    void Listen();
    void StopListening();
    // The rewarded load about to be sent is for GameManager::UserID.
    void LoadingForCurrentPlayer();

  private:
    void OnProfileReceived(const Halvorn::Profile& profile);

    std::function<void()> reload_;
    std::string loadedFor_;
    bool listening_ = false;
};

}  // namespace ads
