// UserData: one leaderboard slot: a player's score, name and title, and the counts and amounts its name
// button shows in the game screens' small profile (panel 15).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"
#include "marketplace/client/LeaderboardRecords.h"

namespace Halvorn {

class UserData : public engine::Component {
  public:
    std::int32_t buyCount = 0;
    std::string name;
    std::string createdAt;
    std::string title;
    double soldAmount = 0;
    double buyAmount = 0;
    std::int32_t soldCount = 0;
    std::int32_t postedAuctionsCount = 0;
    engine::ComponentRef<engine::TextLabel> UserName;
    engine::ComponentRef<engine::TextLabel> UserTitle;
    engine::ComponentRef<engine::TextLabel> UserHighScore;

    void Show(const PlayerDataWithScore& entry);
    // Bound to the slot's name button: the small profile on top of the leaderboard.
    void UserNameBtnClick();
};

// Fills the slots under GameSceneUIManager.LeaderBoardObj from `scores` in the order received, hides the
// slots left over, drops entries beyond the last slot, then shows the leaderboard (panel 13). An empty
// answer shows nothing. The input blocker comes down in every case.
void PopulateLeaderBoardData(const GetHighScores& scores);

// The leaderboard slot `index` under GameSceneUIManager.LeaderBoardObj, or none.
UserData* LeaderboardSlot(int index);

}  // namespace Halvorn
