// The leaderboard: slots filled in the order received, the rest hidden, entries beyond the last slot
// dropped, the leaderboard panel shown, and a slot's small profile.
#include <gtest/gtest.h>

#include "engine/core/GameObjectInl.h"
#include "engine/storage/AppStorage.h"
#include "game/screens/GameSceneUIManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/UserData.h"
#include "tests/marketplace/client/SceneFixture.h"

namespace Halvorn {
namespace {

class LeaderboardTest : public test::SceneFixture {
  protected:
    LeaderboardTest() {
        engine::CloseAppStorage();
        // The current culture is shared by the whole program, so it is set here rather than left
        // to whatever ran before; the profile's "12.5" depends on it.
        NumberCulture::SetCurrent({'.'});
        auto& api = Object(MakeObject("API")).AddComponent<APIManager>();
        api.raycastBlocker = engine::ObjectRef(Scene(), MakeObject("Blocker"));
        // Input starts out blocked, so finding it unblocked later shows that filling the
        // leaderboard released it.
        api.RaycastBlock(true);
        screens_ = &Object(MakeObject("UI")).AddComponent<game::GameSceneUIManager>();
        // The tests look at panel 13, the leaderboard, and panel 15, the small profile, so the
        // list needs at least sixteen entries.
        for (int i = 0; i < 16; ++i) {
            screens_->PopupBG.push_back(engine::ObjectRef(Scene(), MakeObject("Panel" + std::to_string(i))));
        }
        screens_->ProfileUserName = Label("ProfileName");
        screens_->ProfileUserBuyAmount = Label("ProfileBuyAmount");
        const engine::ObjectHandle board = MakeObject("Board");
        screens_->LeaderBoardObj = engine::ObjectRef(Scene(), board);
        for (int i = 0; i < kSlots; ++i) {
            // Each slot is a child of the board, made in index order, and slots_ records the same
            // order for the checks.
            const engine::ObjectHandle slot = MakeObject("Slot" + std::to_string(i), board);
            UserData& data = Object(slot).AddComponent<UserData>();
            data.UserName.Bind(Label("Name", slot));
            data.UserHighScore.Bind(Label("Score", slot));
            slots_.push_back(&data);
        }
        Frames(1);
    }
    ~LeaderboardTest() override { engine::CloseAppStorage(); }

    engine::ObjectRef Label(const std::string& name, engine::ObjectHandle parent = {}) {
        const engine::ObjectHandle object = MakeObject(name, parent);
        Object(object).AddComponent<engine::TextLabel>();
        return engine::ObjectRef(Scene(), object);
    }
    // Makes entries whose texts tell their position: entry i is named "pilot" plus i and scores
    // 1000 - i. The list is created even for a count of 0, so that case is an empty list and not
    // an absent one.
    static GetHighScores Scores(int count) {
        GetHighScores scores;
        scores.getHighScores.emplace();
        for (int i = 0; i < count; ++i) {
            PlayerDataWithScore entry;
            entry.score = 1000 - i;
            entry.username = UserDatas{};
            entry.username->name = "pilot" + std::to_string(i);
            entry.username->buyAmount = 12.5;
            scores.getHighScores->push_back(entry);
        }
        return scores;
    }
    bool Shown(int slot) { return slots_[static_cast<size_t>(slot)]->Object().ActiveSelf(); }
    static std::string Text(const engine::ComponentRef<engine::TextLabel>& label) {
        return label.Get()->Text;
    }

    static constexpr int kSlots = 4;
    // These pointers refer to components that the scene owns, so they hold only while the scene
    // built by the constructor is kept.
    game::GameSceneUIManager* screens_ = nullptr;
    std::vector<UserData*> slots_;
};

TEST_F(LeaderboardTest, FillsSlotsInOrderAndStopsAtTheLastSlot) {
    struct Case {
        int entries;
        int shown;
        bool panel;
    };
    // Of seven entries, four fill the slots, the last showing 1000 - 3 = 997, and the other three
    // are dropped. The empty case comes after the full one on the same scene, so it also shows
    // that slots filled earlier are hidden again.
    for (const Case c : {Case{2, 2, true}, Case{7, kSlots, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.entries);
        // The cases share one scene. Without closing the panel and blocking input again, the state
        // left by the case before could satisfy the checks below.
        screens_->PopupBG[13].Get()->SetActive(false);
        APIManager::Instance()->RaycastBlock(true);
        PopulateLeaderBoardData(Scores(c.entries));
        for (int i = 0; i < kSlots; ++i) {
            EXPECT_EQ(Shown(i), i < c.shown) << i;
        }
        // With no slot shown, c.shown - 1 would be -1 and turn into a huge index.
        if (c.shown > 0) {
            EXPECT_EQ(Text(slots_[0]->UserName), "pilot0");
            EXPECT_EQ(Text(slots_[static_cast<size_t>(c.shown - 1)]->UserHighScore),
                      std::to_string(1000 - (c.shown - 1)));
        }
        EXPECT_EQ(screens_->PopupBG[13].Get()->ActiveSelf(), c.panel);
        // Input is released even when there are no entries and the panel stays closed.
        EXPECT_FALSE(APIManager::Instance()->IsInputBlocked());
    }
}

TEST_F(LeaderboardTest, ASlotsNameOpensTheSmallProfileOnTop) {
    PopulateLeaderBoardData(Scores(3));
    // Slot 1 holds the second entry, hence "pilot1" in the profile.
    LeaderboardSlot(1)->UserNameBtnClick();
    EXPECT_TRUE(screens_->PopupBG[15].Get()->ActiveSelf());
    EXPECT_TRUE(screens_->PopupBG[13].Get()->ActiveSelf()) << "the leaderboard stays behind it";
    EXPECT_EQ(screens_->ProfileUserName.Get()->GetComponent<engine::TextLabel>()->Text, "pilot1");
    EXPECT_EQ(screens_->ProfileUserBuyAmount.Get()->GetComponent<engine::TextLabel>()->Text, "12.5");
    // Slots count from 0, so kSlots is one past the last and finds nothing.
    EXPECT_EQ(LeaderboardSlot(kSlots), nullptr);
}

}  // namespace
}  // namespace Halvorn
