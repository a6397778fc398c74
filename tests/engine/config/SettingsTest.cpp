// Tests of Settings: layering of default files, user file and environment; typed reads; malformed files;
// redaction of secrets.
#include "engine/config/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace engine {
namespace {

// Checks how layers of settings combine, how stored text is read as typed values, and what a dump
// shows. The fixture gives a test its own folder, writes JSON into it and builds a fake
// environment, so the variables of the real process do not matter. Settings::Load takes the
// defaults folder, an optional user file and the environment lookup, and fills the Settings passed
// in; a returned error means failure, an empty result success. Tests without the fixture set
// values directly or load the shipped defaults.
class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("skyward_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and test name can repeat from one run to the next, so leftovers of an
        // interrupted run are cleared first.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "defaults");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The folder must already exist: SetUp makes the root and "defaults" and no others. The stream
    // is a temporary, so the file is flushed and closed before the path is returned.
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
        // The map moves into the closure, so the lookup stays valid after this call returns. An
        // unknown name gives nullopt, which keeps an unset variable apart from one set to empty
        // text.
        return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    }

    std::filesystem::path root_;
};

TEST_F(SettingsFiles, LaterLayersWin) {
    // The two default files spell marketplace.endpoint differently, as a dotted key here and as a
    // nested object in b.json, yet both mean the same setting, and b.json is applied later.
    // net.timeoutSeconds goes from 15 here to 3 in the user file and 7 in the environment.
    Write("defaults/a.json",
          R"({"marketplace.endpoint": "http://a", "net.timeoutSeconds": 15, "x.kept": "a"})");
    Write("defaults/b.json", R"({"marketplace": {"endpoint": "http://b"}, "userpool.region": "eu"})");
    const auto user = Write("user.json", R"({"userpool.region": "us", "net.timeoutSeconds": 3})");

    Settings settings;
    const auto error = Settings::Load(
        {root_ / "defaults", user, Environment({{"SKYWARD_NET_TIMEOUT_SECONDS", "7"}})}, settings);
    ASSERT_FALSE(error) << error->Describe();
    EXPECT_EQ(settings.GetString("marketplace.endpoint"), "http://b");
    EXPECT_EQ(settings.GetString("userpool.region"), "us");
    EXPECT_EQ(settings.GetInt("net.timeoutSeconds"), 7);
    EXPECT_EQ(settings.GetString("x.kept"), "a");
}

TEST_F(SettingsFiles, UserFileNamedByEnvironmentWhenNoOptionGiven) {
    Write("defaults/a.json", R"({"ads.endpoint": "http://default"})");
    const auto user = Write("user.json", R"({"ads.endpoint": "http://user"})");
    Settings settings;
    // With nullopt as the user file, the path is taken from SKYWARD_SETTINGS.
    ASSERT_FALSE(Settings::Load(
        {root_ / "defaults", std::nullopt, Environment({{"SKYWARD_SETTINGS", user.string()}})}, settings));
    EXPECT_EQ(settings.GetString("ads.endpoint"), "http://user");
}

TEST_F(SettingsFiles, MalformedFilesNameTheFileAndChangeNothing) {
    struct Case {
        const char* text;
        const char* expectedMessage;
    };
    const Case cases[] = {
        {"{\"a.b\": ", "is not valid JSON"},   {"", "is not valid JSON"},
        {"[1, 2]", "must hold a JSON object"}, {R"({"a.b": "fine", "c.d": [1]})", "\"c.d\""},
        {R"({"a": {"b": null}})", "\"a.b\""},
    };
    for (const auto& c : cases) {
        const auto file = Write("bad.json", c.text);
        Settings settings;
        // In the fourth case a good "a.b" comes before the bad "c.d". This value survives just if
        // the whole file is checked before any of it is applied.
        settings.Set("a.b", "before");
        const auto error = settings.LoadFile(file);
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->Describe().find("bad.json"), std::string::npos) << error->Describe();
        EXPECT_NE(error->Describe().find(c.expectedMessage), std::string::npos) << error->Describe();
        EXPECT_EQ(settings.GetString("a.b"), "before") << c.text;
    }
}

TEST_F(SettingsFiles, MissingFilesAreErrors) {
    Settings settings;
    EXPECT_TRUE(settings.LoadDirectory(root_ / "absent"));
    EXPECT_TRUE(settings.LoadFile(root_ / "absent.json"));
    // Makes the defaults valid, so the error can come just from the user file: one that is named
    // but absent is not skipped.
    Write("defaults/a.json", "{}");
    EXPECT_TRUE(Settings::Load({root_ / "defaults", root_ / "absent.json", Environment({})}, settings));
}

TEST(Settings, TypedReadsFallBackOnMissingOrUnreadableValues) {
    Settings settings;
    settings.Set("n.int", " 42 ");
    settings.Set("n.real", "2.5");
    settings.Set("n.word", "twelve");
    settings.Set("n.flag", "TRUE");
    settings.Set("n.off", "0");
    EXPECT_EQ(settings.GetInt("n.int", -1), 42);
    // "2.5" is not cut to 2: text that is not wholly an integer gives the fallback. The spaces
    // around 42 are accepted.
    EXPECT_EQ(settings.GetInt("n.real", -1), -1);
    EXPECT_EQ(settings.GetInt("n.word", -1), -1);
    EXPECT_EQ(settings.GetInt("n.none", -1), -1);
    EXPECT_DOUBLE_EQ(settings.GetDouble("n.real", -1), 2.5);
    EXPECT_DOUBLE_EQ(settings.GetDouble("n.int", -1), 42);
    EXPECT_DOUBLE_EQ(settings.GetDouble("n.word", -1), -1);
    // The fallbacks here and on the next line are the opposite of the stored values, so a read
    // that failed would show.
    EXPECT_TRUE(settings.GetBool("n.flag", false));
    EXPECT_FALSE(settings.GetBool("n.off", true));
    EXPECT_TRUE(settings.GetBool("n.word", true));
    EXPECT_EQ(settings.GetString("n.none", "fallback"), "fallback");
}

TEST(Settings, EnvironmentNames) {
    // Dots become underscores, a capital inside a word gets an underscore before it, and a digit
    // does not split: unit2Id gives UNIT2_ID.
    const std::pair<const char*, const char*> cases[] = {
        {"marketplace.endpoint", "SKYWARD_MARKETPLACE_ENDPOINT"},
        {"marketplace.timeoutSeconds", "SKYWARD_MARKETPLACE_TIMEOUT_SECONDS"},
        {"userpool.clientId", "SKYWARD_USERPOOL_CLIENT_ID"},
        {"tls.caFile", "SKYWARD_TLS_CA_FILE"},
        {"connectivity.probeUrl", "SKYWARD_CONNECTIVITY_PROBE_URL"},
        {"ads.unit2Id", "SKYWARD_ADS_UNIT2_ID"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(Settings::EnvironmentName(key), name);
    }
}

TEST(Settings, DumpRedactsSecrets) {
    Settings settings;
    // The four hidden values share a prefix, so one search of the dump covers them.
    settings.Set("userpool.clientSecret", "s3cr3t-one");
    settings.Set("ads.apiKey", "s3cr3t-two");
    settings.Set("service.adminPassword", "s3cr3t-three");
    settings.Set("session.refreshToken", "s3cr3t-four");
    // Shares its group with a redacted key, so hiding the whole group would fail the last check.
    settings.Set("userpool.clientId", "visible-id");
    const std::string dump = settings.Dump();
    EXPECT_EQ(dump.find("s3cr3t"), std::string::npos) << dump;
    EXPECT_NE(dump.find("userpool.clientSecret = <redacted>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("userpool.clientId = visible-id"), std::string::npos) << dump;
}

TEST(Settings, ShippedDefaultsLoad) {
    Settings settings;
    // The macro is joined to "/settings" by literal concatenation, so it must expand to a string
    // literal.
    const auto error = settings.LoadDirectory(SKYWARD_CONTENT_DIR "/settings");
    ASSERT_FALSE(error) << error->Describe();
    // Pins shipped values: a change to these defaults needs the same change here.
    EXPECT_EQ(settings.GetString("marketplace.endpoint"), "http://127.0.0.1:4100/graphql");
    EXPECT_EQ(settings.GetString("connectivity.probeUrl"), "http://127.0.0.1:4100/health");
    EXPECT_EQ(settings.GetInt("marketplace.timeoutSeconds"), 15);
}

}  // namespace
}  // namespace engine
