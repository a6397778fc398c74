// The progress file: first and later starts, byte-stable round trips, damaged files and older catalogues.
#include "game/state/ProgressFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/storage/AppStorage.h"
#include "engine/storage/TextFile.h"
#include "tests/engine/storage/TemporaryDirectory.h"
#include "tests/game/state/CatalogueSamples.h"

namespace game {
namespace {

using testing::SampleCatalogue;

// Runs the start-up, save and clear steps of ProgressFile in a temporary directory that also holds
// the application storage. StartUp goes by the preference GameStartFirstTime: at 1 it loads
// ShopData.json into the live catalogue, otherwise it saves the live catalogue and sets the key.
// File() builds a new object for each call, so two calls share only the file, the preferences and
// the log, as two runs of the game would. The result of StartUp tells whether saving is enabled.
class ProgressFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(engine::OpenAppStorage(directory_.Path()).Ok()); }
    void TearDown() override { engine::CloseAppStorage(); }

    ProgressFile File() {
        // The line arrives as a view, so it is copied into log_, which gathers the lines of every
        // File() object in a test.
        return ProgressFile(directory_.Path().string(),
                            [this](std::string_view line) { log_.emplace_back(line); });
    }
    std::string FileText() const { return engine::ReadTextFile(directory_ / "ShopData.json").Value(); }
    void WriteFile(std::string_view text) {
        ASSERT_TRUE(engine::WriteTextFileAtomic(directory_ / "ShopData.json", text).Ok());
    }
    // Looks for a part of a line, since the logged lines also carry paths that differ from run to
    // run.
    bool Logged(std::string_view line) const {
        for (const std::string& entry : log_) {
            if (entry.find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The fallback -1 tells a key that was never written from the 0 that ClearData stores.
    static int32_t FirstTimeKey() { return engine::AppPreferences().GetInt("GameStartFirstTime", -1); }

    // Destroyed with the fixture, after TearDown, so the storage is closed before its directory
    // object goes.
    engine::testing::TemporaryDirectory directory_;
    std::vector<std::string> log_;
};

TEST_F(ProgressFileTest, FirstStartWritesTheLiveCatalogueAndSetsTheKey) {
    AllPlane live = SampleCatalogue(3);
    ASSERT_EQ(FirstTimeKey(), -1);
    EXPECT_TRUE(File().StartUp(live));
    EXPECT_EQ(FileText(), engine::ToJsonText(live));
    EXPECT_EQ(FirstTimeKey(), 1);
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.front(), directory_.Path().string()) << "the save logs the data directory";
    EXPECT_EQ(File().Path(), directory_.Path().string() + "/ShopData.json");
}

TEST_F(ProgressFileTest, LaterStartRestoresTheSavedCatalogue) {
    AllPlane firstRun = SampleCatalogue(3);
    ASSERT_TRUE(File().StartUp(firstRun));
    firstRun.Plane[2].isPlaneBuy = true;
    // Level 2 is the highest that a two-entry table allows, so the file still decodes, yet it
    // differs from the fresh sample used for the second start.
    firstRun.Plane[2].PlaneDefenceLevel = 2;
    ASSERT_TRUE(File().SaveData(firstRun).Ok());
    log_.clear();

    AllPlane secondRun = SampleCatalogue(3);
    EXPECT_TRUE(File().StartUp(secondRun));
    EXPECT_EQ(secondRun, firstRun);
    ASSERT_EQ(log_.size(), 2u);
    // Names are index/seed, and seed 0 owns the even planes, hence Plane 0/0 and Plane 2/0.
    EXPECT_EQ(log_[0], "Load: " + File().Path() + ": 3 planes, owned: Plane 0/0, Plane 2/0");
    EXPECT_EQ(log_[1], "Data Loaded");
}

TEST_F(ProgressFileTest, SaveLoadSaveGivesTheSameBytes) {
    // The authored catalogue brings real content; seeds 0 to 3 add levels 0, 1 and 2, both
    // ownership patterns and differing prices.
    std::vector<AllPlane> catalogues = {testing::AuthoredCatalogue()};
    for (int seed = 0; seed < 4; ++seed) {
        catalogues.push_back(SampleCatalogue(4, seed));
    }
    for (const AllPlane& live : catalogues) {
        ASSERT_TRUE(File().SaveData(live).Ok());
        const std::string first = FileText();
        AllPlane loaded;
        ASSERT_EQ(File().LoadData(loaded), ProgressFile::LoadOutcome::Loaded);
        EXPECT_EQ(loaded, live);
        ASSERT_TRUE(File().SaveData(loaded).Ok());
        EXPECT_EQ(FileText(), first);
    }
}

TEST_F(ProgressFileTest, UndecodableFileIsSetAsideAndTheAuthoredCatalogueKept) {
    const std::string good = engine::ToJsonText(SampleCatalogue(2, 1));
    // The cases range from no text at all, through JSON cut in half or short of its last brace, to
    // valid JSON with the wrong root, missing fields or a wrong type. All must end the same way.
    const std::string damaged[] = {
        "",   good.substr(0, good.size() / 2), good.substr(0, good.size() - 1), "garbage\x01\xfe",
        "[]", R"({"Plane":[{"LevelNo":1}]})",  R"({"Plane":"none"})",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        // With the key at 1 StartUp takes the loading path; otherwise it would treat this as a
        // first start and overwrite the damaged text unread.
        engine::AppPreferences().SetInt("GameStartFirstTime", 1);
        WriteFile(text);
        // Removes the copy left by the previous case, so the check below can only find the one
        // made in this round.
        std::filesystem::remove(directory_ / "ShopData.json.bad");
        log_.clear();
        const AllPlane authored = SampleCatalogue(2);
        AllPlane live = authored;
        EXPECT_TRUE(File().StartUp(live)) << "start-up goes on and saving stays enabled";
        EXPECT_EQ(live, authored);
        EXPECT_EQ(engine::ReadTextFile(directory_ / "ShopData.json.bad").Value(), text)
            << "the bad file is kept";
        EXPECT_EQ(FileText(), engine::ToJsonText(authored)) << "a fresh file holds the authored catalogue";
        EXPECT_TRUE(Logged("Error Loading Data:"));
        EXPECT_TRUE(Logged("moved to"));
        EXPECT_FALSE(Logged("Data Loaded"));
        EXPECT_EQ(FirstTimeKey(), 1);
    }
}

TEST_F(ProgressFileTest, MissingFileKeepsTheAuthoredCatalogueAndLeavesSavingDisabled) {
    engine::AppPreferences().SetInt("GameStartFirstTime", 1);
    const AllPlane authored = SampleCatalogue(2);
    AllPlane live = authored;
    // Unlike a damaged file, a missing one is not replaced: StartUp returns false and writes
    // nothing.
    EXPECT_FALSE(File().StartUp(live));
    EXPECT_EQ(live, authored);
    EXPECT_TRUE(Logged("Error Loading Data:cannot open"));
    EXPECT_FALSE(std::filesystem::exists(directory_ / "ShopData.json"));
}

TEST_F(ProgressFileTest, OlderFileWithFewerPlanesKeepsItsProgressAndGainsTheNewPlanes) {
    // Seed 2 differs from the authored seed 0 in names, levels and prices, so each plane shows
    // which catalogue it came from.
    AllPlane older = SampleCatalogue(2, 2);
    older.Plane[1].isPlaneBuy = true;
    older.Plane[1].PlaneFirePowerLevel = 2;
    ASSERT_TRUE(File().SaveData(older).Ok());
    engine::AppPreferences().SetInt("GameStartFirstTime", 1);

    const AllPlane authored = SampleCatalogue(5);
    AllPlane live = authored;
    EXPECT_TRUE(File().StartUp(live));
    ASSERT_EQ(live.Plane.size(), 5u);
    // Whole planes are compared, so the saved names and prices also win over the authored ones,
    // not only ownership and levels.
    EXPECT_EQ(live.Plane[0], older.Plane[0]);
    EXPECT_EQ(live.Plane[1], older.Plane[1]);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(live.Plane[i], authored.Plane[i]);
    }
    EXPECT_TRUE(Logged("the progress file has 2 planes; the other 3 come from the authored catalogue"));
}

TEST_F(ProgressFileTest, FailedFirstSaveLeavesTheNextStartAFirstStart) {
    std::filesystem::create_directory(directory_ / "ShopData.json");  // nothing can be written there
    AllPlane live = SampleCatalogue(1);
    EXPECT_FALSE(File().StartUp(live));
    // With the key at 1 the next start would try to load a catalogue that was never saved.
    EXPECT_NE(FirstTimeKey(), 1);
    EXPECT_TRUE(Logged("Error Saving Data:"));
}

TEST_F(ProgressFileTest, ClearDataMakesTheNextStartOverwriteTheFile) {
    AllPlane firstRun = SampleCatalogue(2);
    ASSERT_TRUE(File().StartUp(firstRun));
    // Flipping the flag makes the saved file differ from the authored sample whatever the sample
    // holds, so the overwrite at the end can be seen.
    firstRun.Plane[1].isPlaneBuy = !firstRun.Plane[1].isPlaneBuy;
    ASSERT_TRUE(File().SaveData(firstRun).Ok());
    const std::string before = FileText();
    File().ClearData();
    EXPECT_TRUE(Logged("Data Cleared"));
    EXPECT_EQ(FirstTimeKey(), 0);
    EXPECT_EQ(FileText(), before) << "clearing leaves the file alone";

    const AllPlane authored = SampleCatalogue(2);
    AllPlane nextRun = authored;
    ASSERT_TRUE(File().StartUp(nextRun));
    // The cleared key leads to the first-start path, which leaves the live catalogue as it is and
    // writes it over the old progress.
    EXPECT_EQ(nextRun, authored);
    EXPECT_EQ(FileText(), engine::ToJsonText(authored));
}

}  // namespace
}  // namespace game
