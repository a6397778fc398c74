// The remembered-credentials store: sealed on disk, never in the clear, and a damaged or foreign store is
// forgotten with a log line instead of crashing.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/storage/StorageLog.h"
#include "marketplace/accounts/CredentialStore.h"

namespace Halvorn {
namespace {

namespace fs = std::filesystem;

// Each test works on a store in its own temporary directory, while the fixture collects the
// storage log's lines in a vector. Tests usually write through one store object and check through
// a newly opened one, so what they see has come back from the files and not from memory. The
// damage cases rewrite the sealed file or the key file between those two steps, then expect an
// empty store that accepts entries again. A key passed in by the caller is held to a stricter
// rule: if it is malformed, opening fails.
constexpr const char* kEmail = "pilot@example.com";
constexpr const char* kPassword = "Skyward1Salvage";

class CredentialStoreTest : public ::testing::Test {
  protected:
    // The random suffix keeps test processes that run at the same time out of each other's
    // directories.
    void SetUp() override {
        std::random_device random;
        directory = fs::temp_directory_path() / ("skyward-credentials-" + std::to_string(random()));
        fs::create_directories(directory);
        previousSink = engine::SetStorageLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink's lambda captures this fixture, so the earlier sink must come back before the
    // fixture is destroyed; a later log line would otherwise write to a dead vector.
    void TearDown() override {
        engine::SetStorageLogSink(previousSink);
        fs::remove_all(directory);
    }

    // With no key given, the store relies on the key file in the directory, so repeated calls can
    // read each other's entries. EXPECT is used because ASSERT returns without a value and
    // compiles only in void functions.
    CredentialStore Open(std::optional<std::string> key = std::nullopt) {
        auto store = CredentialStore::Open(directory, std::move(key));
        EXPECT_TRUE(store.Ok()) << (store.Ok() ? "" : store.Error().Describe());
        return std::move(store.Value());
    }

    // The local store is gone on return, so callers must reopen to see the entries. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void Remember() {
        auto store = Open();
        ASSERT_TRUE(store.Set("email", kEmail).Ok());
        ASSERT_TRUE(store.Set("password", kPassword).Ok());
    }

    std::string Contents(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the next Open reads them.
    void Overwrite(const fs::path& file, const std::string& text) const {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path StoreFile() const { return directory / kCredentialsFileName; }
    fs::path KeyFile() const { return directory / kCredentialsKeyFileName; }

    fs::path directory;
    std::vector<std::string> lines;
    engine::StorageLogSink previousSink;
};

TEST_F(CredentialStoreTest, RememberedEntriesSurviveReopening) {
    Remember();
    auto store = Open();
    EXPECT_EQ(store.Get("email"), kEmail);
    EXPECT_EQ(store.Get("password"), kPassword);
    EXPECT_FALSE(store.Has("other"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(CredentialStoreTest, NothingIsOnDiskInTheClearAndFilesAreOwnerOnly) {
    Remember();
    for (const auto& file : {StoreFile(), KeyFile()}) {
        const auto text = Contents(file);
        for (const std::string secret :
             {kEmail, kPassword, "cGjxq4DPEYsmwOEuLY3br50", "U2c2x2RzBVOTTFf3TNua"}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << file << " holds " << secret;
        }
        // The word struct is needed because stat also names a function. The mask 0777 drops the
        // file type bits, leaving just the permissions to compare.
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(CredentialStoreTest, RemovedEntriesStayRemoved) {
    Remember();
    {
        auto store = Open();
        ASSERT_TRUE(store.Remove("email").Ok());
        ASSERT_TRUE(store.Remove("password").Ok());
        EXPECT_TRUE(store.Remove("never-there").Ok());
    }
    auto store = Open();
    EXPECT_FALSE(store.Has("email"));
    EXPECT_FALSE(store.Has("password"));
}

TEST_F(CredentialStoreTest, ValuesOfAnyBytesRoundTrip) {
    // The explicit length 7 keeps the zero byte and what follows it; built from the pointer alone,
    // the string would end after two bytes.
    const std::string odd("p\xff\x00w\"\\\n", 7);
    Open().Set("password", odd).Value();
    EXPECT_EQ(Open().Get("password"), odd);
}

struct Damage {
    const char* name;
    std::string (*spoil)(std::string sealed);
};

const Damage kDamages[] = {
    {"Garbage", [](std::string) { return std::string("not a store at all"); }},
    {"Empty", [](std::string) { return std::string(); }},
    {"MagicOnly", [](std::string) { return std::string("SKYC1:"); }},
    {"Truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
    {"FlippedCharacter",
     [](std::string s) {
         // The swap always changes the character, even when it was already 'A', and leaves the
         // length and the alphabet intact, so simple format checks cannot catch it.
         auto& c = s[s.size() - 6];
         c = c == 'A' ? 'B' : 'A';
         return s;
     }},
    {"NotBase64", [](std::string s) { return s + "!!"; }},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class CredentialStoreDamageTest : public CredentialStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CredentialStoreDamageTest, DamagedStoreIsForgottenLoggedAndMovedAside) {
    Remember();
    Overwrite(StoreFile(), GetParam().spoil(Contents(StoreFile())));
    auto store = Open();
    EXPECT_FALSE(store.Has("email"));
    EXPECT_FALSE(store.Has("password"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("forgotten"), std::string::npos);
    EXPECT_TRUE(fs::exists(directory / (std::string(kCredentialsFileName) + ".bad")));
    // The store works again at once.
    ASSERT_TRUE(store.Set("email", kEmail).Ok());
    EXPECT_EQ(Open().Get("email"), kEmail);
}

INSTANTIATE_TEST_SUITE_P(Files, CredentialStoreDamageTest, ::testing::ValuesIn(kDamages),
                         testing_support::NameMember);

TEST_F(CredentialStoreTest, StoreSealedUnderAnotherKeyIsForgotten) {
    Remember();
    const std::string otherKey = "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=";  // 32 bytes
    auto store = Open(otherKey);
    EXPECT_FALSE(store.Has("password"));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(store.Set("password", "Other1Password").Ok());
    EXPECT_EQ(Open(otherKey).Get("password"), "Other1Password");
}

TEST_F(CredentialStoreTest, DamagedKeyFileIsReplacedAndTheStoreForgotten) {
    Remember();
    Overwrite(KeyFile(), "short");
    auto store = Open();
    EXPECT_FALSE(store.Has("email"));
    // Both the key and the store are lost here, so the number of log lines is left open, unlike
    // the single line expected for a damaged store.
    EXPECT_GE(lines.size(), 1u);
    ASSERT_TRUE(store.Set("email", kEmail).Ok());
    EXPECT_EQ(Open().Get("email"), kEmail);
}

// The first key has characters outside the base64 alphabet; the second is well formed but, at
// eight characters with one pad, yields just 5 bytes.
TEST_F(CredentialStoreTest, BadKeySettingIsAnError) {
    for (const char* key : {"not base64!", "c2hvcnQ="}) {
        const auto store = CredentialStore::Open(directory, std::string(key));
        ASSERT_FALSE(store.Ok()) << key;
        EXPECT_EQ(store.Error().kind, AccountErrorKind::Unavailable);
    }
}

TEST_F(CredentialStoreTest, FailedWriteKeepsThePreviousEntries) {
    auto store = Open();
    ASSERT_TRUE(store.Set("email", kEmail).Ok());
    // Removing the directory under an open store makes its next write fail. Set must then leave
    // the entry in memory as it was, so Get still returns the first address.
    fs::remove_all(directory);
    const auto failed = store.Set("email", "other@example.com");
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().kind, AccountErrorKind::Unavailable);
    EXPECT_EQ(store.Get("email"), kEmail);
}

}  // namespace
}  // namespace Halvorn
