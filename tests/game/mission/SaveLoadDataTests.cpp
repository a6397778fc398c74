// The progress component in a scene: first start, restart with the saved catalogue, saving on pause and
// resume, and a missing progress file.
#include "game/mission/SaveLoadData.h"

#include <gtest/gtest.h>

#include "engine/storage/TextFile.h"
#include "tests/game/mission/MissionSceneFixture.h"

namespace game {
namespace {

// Runs the plane catalogue's save and load path inside a scene. A test changes the live catalogue
// held by manager_, has SaveLoadData write it directly or through an application pause, then
// checks ShopData.json or the catalogue a Restart brings back. Restart loads the scene text again
// while the preferences and the directory stay as they are, so it plays the part of the app's next
// start. Comparing the file with ToJsonText of the live catalogue covers each plane at once.
class SaveLoadDataScene : public testing::MissionScene {
  protected:
    std::string ProgressText() const { return engine::ReadTextFile(directory_ / "ShopData.json").Value(); }
    void Restart() {
        const engine::ContentStatus loaded =
            engine_.LoadSceneText(testing::MissionSceneText(), "mission-test.json");
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        // The new scene has its own manager, so the pointer is taken again before a test reads
        // AllPlane through it.
        manager_ = GamePlayManager::instance;
    }
};

TEST_F(SaveLoadDataScene, FirstStartWritesTheAuthoredCatalogueAndLogsTheDataDirectory) {
    EXPECT_EQ(engine::AppPreferences().GetInt("GameStartFirstTime"), 1);
    EXPECT_EQ(ProgressText(), engine::ToJsonText(manager_->AllPlane));
    EXPECT_TRUE(Logged(directory_.Path().string()));
}

TEST_F(SaveLoadDataScene, RestartRestoresWhatWasBought) {
    manager_->AllPlane.Plane[3].isPlaneBuy = true;
    manager_->AllPlane.Plane[3].PlaneDefenceLevel = 2;
    ASSERT_TRUE(SaveLoadData::instance->SaveData().Ok());
    // Emptied so that the messages checked below can only come from the restart.
    log_.clear();
    Restart();
    EXPECT_TRUE(manager_->AllPlane.Plane[3].isPlaneBuy);
    EXPECT_EQ(manager_->AllPlane.Plane[3].PlaneDefenceLevel, 2);
    EXPECT_TRUE(Logged("/ShopData.json: 6 planes, owned: " + manager_->AllPlane.Plane[3].PlaneName));
    EXPECT_FALSE(Logged("{\"Plane\":[")) << "the catalogue itself is not logged";
    EXPECT_TRUE(Logged("Data Loaded"));
    EXPECT_TRUE(SaveLoadData::instance->canSave);
}

TEST_F(SaveLoadDataScene, PauseAndResumeEachSaveTheLiveCatalogue) {
    manager_->AllPlane.Plane[1].isPlaneBuy = true;
    engine_.SetApplicationPaused(true);
    EXPECT_EQ(ProgressText(), engine::ToJsonText(manager_->AllPlane));
    // Changed between pause and resume: had the resume not saved, the file would still lack this
    // purchase.
    manager_->AllPlane.Plane[2].isPlaneBuy = true;
    engine_.SetApplicationPaused(false);
    EXPECT_EQ(ProgressText(), engine::ToJsonText(manager_->AllPlane));
}

TEST_F(SaveLoadDataScene, MissingFileKeepsTheAuthoredCatalogueAndDisablesSavingOnPause) {
    // Only the file goes. The preference written by the first start stays, so the restart tries to
    // load and does not write the authored catalogue.
    std::filesystem::remove(directory_ / "ShopData.json");
    Restart();
    EXPECT_FALSE(SaveLoadData::instance->canSave);
    EXPECT_TRUE(Logged("Error Loading Data:"));
    EXPECT_EQ(manager_->AllPlane.Plane.size(), 6u);
    engine_.SetApplicationPaused(true);
    EXPECT_FALSE(std::filesystem::exists(directory_ / "ShopData.json"));
    // canSave holds back the save on pause only; a direct SaveData call writes the file even while
    // it is false.
    ASSERT_TRUE(SaveLoadData::instance->SaveData().Ok()) << "the hangar's next change writes a new file";
    EXPECT_TRUE(std::filesystem::exists(directory_ / "ShopData.json"));
}

TEST_F(SaveLoadDataScene, ClearDataMakesTheNextStartWriteTheAuthoredCatalogueAgain) {
    manager_->AllPlane.Plane[4].isPlaneBuy = true;
    ASSERT_TRUE(SaveLoadData::instance->SaveData().Ok());
    SaveLoadData::instance->ClearData();
    EXPECT_TRUE(Logged("Data Cleared"));
    Restart();
    EXPECT_FALSE(manager_->AllPlane.Plane[4].isPlaneBuy);
    EXPECT_EQ(ProgressText(), engine::ToJsonText(manager_->AllPlane));
}

}  // namespace
}  // namespace game
