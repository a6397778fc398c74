// The preference store: typed values, persistence through its file and recovery from a damaged file.
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/storage/AppStorage.h"
#include "engine/storage/StorageLog.h"
#include "engine/storage/TextFile.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace engine {
namespace {

using testing::TemporaryDirectory;

// Collects the storage log's lines for one test.
class CapturedStorageLog {
  public:
    CapturedStorageLog()
        : previous_(SetStorageLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    // Puts the earlier sink back before lines is destroyed, since the installed sink writes
    // through this object.
    ~CapturedStorageLog() { SetStorageLogSink(std::move(previous_)); }
    std::vector<std::string> lines;

  private:
    // Must stay declared after lines: initialising it installs the new sink, and lines has to
    // exist by then.
    StorageLogSink previous_;
};

TEST(Preferences, AbsentKeysGiveTheFallback) {
    Preferences store;
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    EXPECT_EQ(store.GetInt("Sound"), 0);
    EXPECT_EQ(store.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("Name", "pilot"), "pilot");
    // Reading with a fallback does not create the key.
    EXPECT_FALSE(store.HasKey("Sound"));
}

TEST(Preferences, ValuesReadOnlyUnderTheirOwnType) {
    Preferences store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.0f);
    store.SetString("s", "text");
    EXPECT_EQ(store.GetInt("i"), 7);
    EXPECT_EQ(store.GetFloat("f"), 2.0f);
    EXPECT_EQ(store.GetString("s"), "text");
    // A value of another type counts as absent, even where a conversion would be exact: the float
    // 2.0 does not read as the integer 2.
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "none"), "none");
    // A key holds one value, so setting it under a new type replaces the old integer.
    store.SetString("i", "now a string");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    store.DeleteKey("i");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("i"));
    EXPECT_TRUE(store.HasKey("f"));
}

TEST(Preferences, SavedValuesReloadWithTheirTypes) {
    TemporaryDirectory directory;
    const auto file = directory / "prefs.json";
    {
        // This store is gone before the file is opened again, so the values checked below must
        // come from the file.
        Preferences store = Preferences::OpenFile(file);
        store.SetInt("CurrentPlane", 3);
        store.SetInt("4HighScore10", -2147483647 - 1);
        store.SetFloat("Volume", 0.1f);
        // A float with a whole value is the risky case for type loss. It must come back as a
        // float, and GetInt must still refuse it.
        store.SetFloat("Whole", 2.0f);
        store.SetString("Name", "Pilot \"Ace\" \xC3\xA9");
        ASSERT_TRUE(store.Save().Ok());
    }
    Preferences reloaded = Preferences::OpenFile(file);
    EXPECT_EQ(reloaded.GetInt("CurrentPlane"), 3);
    EXPECT_EQ(reloaded.GetInt("4HighScore10"), -2147483647 - 1);
    EXPECT_EQ(reloaded.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(reloaded.GetFloat("Whole"), 2.0f);
    EXPECT_EQ(reloaded.GetInt("Whole", -1), -1);
    EXPECT_EQ(reloaded.GetString("Name"), "Pilot \"Ace\" \xC3\xA9");
    // Loading and writing again gives exactly the bytes in the file.
    EXPECT_EQ(reloaded.ToText(), ReadTextFile(file).Value());
}

TEST(Preferences, DamagedFileIsLoggedMovedAsideAndDefaultsUsed) {
    // The texts cover an empty file, cut-off JSON, stray bytes, a root that is not an object,
    // value types the store does not hold, an integer beyond 32 bits and a number beyond float
    // range.
    const char* damaged[] = {
        "",
        "{\"Sound\":",
        "garbage \x01\xff",
        "[1,2,3]",
        "{\"Sound\":true}",
        "{\"Sound\":[1]}",
        "{\"Sound\":99999999999}",
        "{\"Volume\":1e300}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TemporaryDirectory directory;
        const auto file = directory / "prefs.json";
        ASSERT_TRUE(WriteTextFileAtomic(file, text).Ok());
        // Installed after the file is written, so the single expected line comes from OpenFile.
        CapturedStorageLog log;
        Preferences store = Preferences::OpenFile(file);
        EXPECT_FALSE(store.HasKey("Sound"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("prefs.json.bad"), std::string::npos) << log.lines[0];
        EXPECT_EQ(ReadTextFile(directory / "prefs.json.bad").Value(), text)
            << "the bad file is kept as it was";
        // Zero differs from the fallback of 1 used below, so reading 0 proves that the value was
        // saved and that the path works again after the move.
        store.SetInt("Sound", 0);
        ASSERT_TRUE(store.Save().Ok());
        EXPECT_EQ(Preferences::OpenFile(file).GetInt("Sound", 1), 0);
    }
}

TEST(Preferences, InMemoryStoreSavesNothing) {
    Preferences store;
    // A default-constructed store has no file, and Save on it still reports success.
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save().Ok());
}

TEST(AppStorage, OpensDirectoryAndPreferencesAndClosesBackToMemory) {
    TemporaryDirectory directory;
    ASSERT_TRUE(OpenAppStorage(directory / "data").Ok());
    ASSERT_NE(AppDataDirectory(), nullptr);
    EXPECT_EQ(AppDataDirectory()->Path(), directory / "data");
    AppPreferences().SetInt("Vibrate", 0);
    ASSERT_TRUE(AppPreferences().Save().Ok());
    // After closing, AppPreferences can still be called but gives a store without the saved key,
    // while the directory pointer becomes null.
    CloseAppStorage();
    EXPECT_EQ(AppDataDirectory(), nullptr);
    EXPECT_FALSE(AppPreferences().HasKey("Vibrate"));
    ASSERT_TRUE(OpenAppStorage(directory / "data").Ok());
    EXPECT_EQ(AppPreferences().GetInt("Vibrate", 1), 0);
    // The storage state is shared by the process, so it is closed before the temporary directory
    // it points into is removed.
    CloseAppStorage();
}

}  // namespace
}  // namespace engine
