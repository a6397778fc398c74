// Remembered credentials: both entries together, and the move out of the plain preference file.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "marketplace/accounts/RememberedCredentials.h"

namespace Halvorn {
namespace {

namespace fs = std::filesystem;

// The tests treat an email and a password as one unit: they are written together, read back as an
// optional pair and removed together. Each call to Store opens the same directory afresh, so a
// check through it shows what reached the disk and not what an earlier object still holds. The
// migration tests add a preference file in that directory and look at both sides of the move, when
// it succeeds and when the sealed store cannot be written.
class RememberedCredentialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        directory = fs::temp_directory_path() / ("skyward-remembered-" + std::to_string(random()));
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    CredentialStore Store() { return std::move(CredentialStore::Open(directory).Value()); }

    std::string PreferencesText() const {
        std::ifstream in(directory / "Preferences.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path directory;
};

TEST_F(RememberedCredentialsTest, BothEntriesAreRememberedAndForgottenTogether) {
    auto store = Store();
    EXPECT_FALSE(RememberedCredentials(store).has_value());
    ASSERT_TRUE(Remember(store, "pilot@example.com", "Skyward1Salvage").Ok());
    const auto remembered = RememberedCredentials(Store());
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->email, "pilot@example.com");
    EXPECT_EQ(remembered->password, "Skyward1Salvage");
    ASSERT_TRUE(Forget(store).Ok());
    EXPECT_FALSE(RememberedCredentials(Store()).has_value());
}

// A lone email yields no result at all, so callers never have to deal with a pair that has an
// empty half.
TEST_F(RememberedCredentialsTest, OneEntryAloneIsNotASignIn) {
    auto store = Store();
    ASSERT_TRUE(store.Set(kRememberedEmail, "pilot@example.com").Ok());
    EXPECT_FALSE(RememberedCredentials(store).has_value());
}

TEST_F(RememberedCredentialsTest, PlainPreferenceEntriesMoveToTheSealedStore) {
    auto preferences = engine::Preferences::OpenFile(directory / "Preferences.json");
    preferences.SetString("email", "pilot@example.com");
    preferences.SetString("password", "Skyward1Salvage");
    // This unrelated entry shows that the move takes out the two credentials and leaves other
    // preferences alone.
    preferences.SetInt("Sound", 1);
    // Saving first puts the password into the file as plain text; without it the later search of
    // that file would prove nothing.
    ASSERT_TRUE(preferences.Save().Ok());

    auto store = Store();
    ASSERT_TRUE(MovePlainCredentials(preferences, store).Ok());
    EXPECT_FALSE(preferences.HasKey("email"));
    EXPECT_FALSE(preferences.HasKey("password"));
    EXPECT_EQ(preferences.GetInt("Sound"), 1);
    // The test does not save again after the move, so the password can be gone from the file only
    // if MovePlainCredentials saved the preferences itself.
    EXPECT_EQ(PreferencesText().find("Skyward1Salvage"), std::string::npos);
    const auto remembered = RememberedCredentials(Store());
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->password, "Skyward1Salvage");
}

TEST_F(RememberedCredentialsTest, PreferencesStayWhenTheSealedStoreCannotBeWritten) {
    engine::Preferences preferences;
    preferences.SetString("password", "Skyward1Salvage");
    auto store = Store();
    // With its directory gone the store cannot write. The preference entry must survive that, as
    // it is then the only copy of the password; removal may come only after the sealed write has
    // succeeded.
    fs::remove_all(directory);
    EXPECT_FALSE(MovePlainCredentials(preferences, store).Ok());
    EXPECT_EQ(preferences.GetString("password"), "Skyward1Salvage");
}

}  // namespace
}  // namespace Halvorn
