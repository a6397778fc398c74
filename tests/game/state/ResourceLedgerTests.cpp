// The resource ledger: its file, damaged files, local changes and acceptance, and whose totals are whose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/TextFile.h"
#include "game/state/ResourceLedger.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace game {
namespace {

// Runs a ResourceLedger against a temporary directory and checks it through its load outcome, its
// current entry and owner, and the log lines it emits. A restart is played by saving, then opening
// a second ledger on the same directory and loading it, so whatever the second one reports came
// from the file. The fixture holds the directory and the captured log, which each ledger opened
// within one test shares. The parameterized part writes broken file text first and expects the
// same recovery for each case.
constexpr size_t kWood = 4;
constexpr size_t kIron = 9;

// The kinds not named stay zero, so comparing a whole vector with this one also proves that no
// other kind was touched.
ResourceVector WoodAndIron(int32_t wood, int32_t iron) {
    ResourceVector counts{};
    counts[kWood] = wood;
    counts[kIron] = iron;
    return counts;
}

class ResourceLedgerTest : public ::testing::Test {
  protected:
    // Only constructs the ledger; a test that wants the file's content calls Load() itself. The
    // log callback captures this, so the ledger must not outlive the fixture, and it copies each
    // line into a string because a string_view does not own its text.
    ResourceLedger Open() {
        return ResourceLedger(directory_.Path().string(),
                              [this](std::string_view line) { log_.emplace_back(line); });
    }
    bool Logged(std::string_view part) const {
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::testing::TemporaryDirectory directory_;
    std::vector<std::string> log_;
};

TEST_F(ResourceLedgerTest, AMissingFileStartsEmptyBeforeAnySignIn) {
    ResourceLedger ledger = Open();
    EXPECT_EQ(ledger.Load(), ResourceLedger::LoadOutcome::Missing);
    EXPECT_EQ(ledger.Owner(), "");
    EXPECT_EQ(ledger.Current(), LedgerEntry{});
}

TEST_F(ResourceLedgerTest, TotalsAndTheUnacceptedChangeSurviveARestart) {
    {
        // The inner scope destroys the first ledger before the second one opens, leaving the file
        // as the only link between them.
        ResourceLedger ledger = Open();
        ledger.ChangeTotals(WoodAndIron(6, 0));  // a mission won offline
        // ChangeTotals takes the new totals, not a difference: going from 0 to 6 and then to 2
        // records +6 and -4, which leaves an unaccepted change of 2.
        ledger.ChangeTotals(WoodAndIron(2, 0));  // a plane bought with 4 Wood
        ASSERT_TRUE(ledger.Save().Ok());
    }
    ResourceLedger again = Open();
    ASSERT_EQ(again.Load(), ResourceLedger::LoadOutcome::Loaded);
    EXPECT_EQ(again.Current().totals, WoodAndIron(2, 0));
    EXPECT_EQ(again.Current().unaccepted, WoodAndIron(2, 0));
}

TEST_F(ResourceLedgerTest, AFetchSetsTheTotalsAndAnAcceptedPushClearsTheChange) {
    ResourceLedger ledger = Open();
    ledger.ChangeTotals(WoodAndIron(4, 0));
    // SetTotals replaces the totals but leaves the unaccepted change alone, so the 4 Wood are
    // still owed to the service although the 14 already includes them.
    ledger.SetTotals(WoodAndIron(14, 3));  // the first fetch: 10 Wood and 3 Iron, plus the 4 earned
    EXPECT_EQ(ledger.Current().unaccepted, WoodAndIron(4, 0)) << "kept until the service accepts them";
    ledger.Accepted();
    EXPECT_EQ(ledger.Current().totals, WoodAndIron(14, 3));
    EXPECT_FALSE(ledger.Current().HasUnaccepted());
}

TEST_F(ResourceLedgerTest, ThePushedTotalsAreKeptUntilTheirAcceptanceAcrossARestart) {
    {
        ResourceLedger ledger = Open();
        ledger.Pushing(WoodAndIron(9, 9));
        EXPECT_FALSE(ledger.Current().pushed) << "nothing unaccepted: nothing to remember";
        ledger.ChangeTotals(WoodAndIron(4, 0));
        // The pushed vector is stored beside the totals and need not equal them: here 14 Wood are
        // pushed while the local totals hold 4.
        ledger.Pushing(WoodAndIron(14, 0));
        ASSERT_TRUE(ledger.Save().Ok());
    }
    ResourceLedger again = Open();
    ASSERT_EQ(again.Load(), ResourceLedger::LoadOutcome::Loaded);
    // This must be an ASSERT, because the next line dereferences the value.
    ASSERT_TRUE(again.Current().pushed);
    EXPECT_EQ(*again.Current().pushed, WoodAndIron(14, 0));
    again.Accepted();
    EXPECT_FALSE(again.Current().pushed);
}

TEST_F(ResourceLedgerTest, PlayBeforeAnySignInJoinsTheFirstAccountOnlyAndSaysSo) {
    ResourceLedger ledger = Open();
    ledger.ChangeTotals(WoodAndIron(6, 1));
    // SignedIn returns true when the current player changes and false when that player was already
    // current.
    EXPECT_TRUE(ledger.SignedIn("player-a"));
    EXPECT_TRUE(Logged("join player player-a"));
    EXPECT_EQ(ledger.Current().totals, WoodAndIron(6, 1));
    EXPECT_EQ(ledger.Current().unaccepted, WoodAndIron(6, 1));
    EXPECT_FALSE(ledger.SignedIn("player-a")) << "the same player again changes nothing";

    // A second player starts from their own (empty) entry; nothing of A's moves over.
    EXPECT_TRUE(ledger.SignedIn("player-b"));
    EXPECT_EQ(ledger.Current(), LedgerEntry{});
    ledger.ChangeTotals(WoodAndIron(0, 2));
    ASSERT_TRUE(ledger.Save().Ok());

    ResourceLedger again = Open();
    ASSERT_EQ(again.Load(), ResourceLedger::LoadOutcome::Loaded);
    EXPECT_EQ(again.Owner(), "player-b") << "offline play counts to the player signed into last";
    EXPECT_EQ(again.Current().totals, WoodAndIron(0, 2));
    // Save was called while player-b was current, so finding A's 6 Wood and 1 Iron here shows that
    // the file holds the other players' entries too.
    EXPECT_TRUE(again.SignedIn("player-a"));
    EXPECT_EQ(again.Current().totals, WoodAndIron(6, 1)) << "A's entry waited unchanged";
    EXPECT_EQ(again.Current().unaccepted, WoodAndIron(6, 1));
}

struct DamagedCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::string text;
};

class DamagedLedger : public ResourceLedgerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLedger, IsMovedAsideLoggedAndTheLedgerStartsEmpty) {
    const std::filesystem::path file = directory_.Path() / "ResourceLedger.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load() reads it.
    std::ofstream(file) << GetParam().text;
    ResourceLedger ledger = Open();
    EXPECT_EQ(ledger.Load(), ResourceLedger::LoadOutcome::SetAside);
    EXPECT_EQ(ledger.Current(), LedgerEntry{});
    EXPECT_EQ(ledger.Owner(), "");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(directory_.Path() / "ResourceLedger.json.bad"));
    // The failure message checks for an empty log first, because back() on an empty vector is
    // undefined.
    EXPECT_TRUE(Logged("the ledger is damaged")) << (log_.empty() ? "" : log_.back());
    ledger.ChangeTotals(WoodAndIron(1, 0));
    EXPECT_TRUE(ledger.Save().Ok()) << "a new ledger is written where the damaged one was";
}

// Builds the text of a JSON array with the value pasted in unquoted: Counts(3) gives [0,0,0],
// while a value that carries its own quotes gives an array of strings.
std::string Counts(int entries, const std::string& value = "0") {
    std::string text = "[";
    for (int i = 0; i < entries; ++i) {
        text += (i > 0 ? "," : "") + value;
    }
    return text + "]";
}

// The cases with counts each break one rule in otherwise well-formed JSON: 21 counts instead of
// 22, 4294967296 (2 to the 32nd, which would become 0 if cut to 32 bits), strings for numbers, or
// a pushed list of two. In the last case the counts are all valid, and the file is refused for
// naming owner p beside the entry it lists.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLedger,
    ::testing::Values(
        DamagedCase{"NotJson", "{\"owner\":\"\",\"players\":{\"\":{\"tot"}, DamagedCase{"Empty", ""},
        DamagedCase{"NoPlayers", R"({"owner":""})"},
        DamagedCase{"TwentyOneCounts", R"({"owner":"","players":{"":{"totals":)" + Counts(21) +
                                           R"(,"unaccepted":)" + Counts(22) + "}}}"},
        DamagedCase{"CountBeyond32Bits", R"({"owner":"","players":{"":{"totals":)" +
                                             Counts(22, "4294967296") + R"(,"unaccepted":)" + Counts(22) +
                                             "}}}"},
        DamagedCase{"TextForACount", R"({"owner":"","players":{"":{"totals":)" + Counts(22, "\"7\"") +
                                         R"(,"unaccepted":)" + Counts(22) + "}}}"},
        DamagedCase{"PushedOfTwoCounts", R"({"owner":"","players":{"":{"totals":)" + Counts(22) +
                                             R"(,"unaccepted":)" + Counts(22) + R"(,"pushed":[1,2]}}})"},
        DamagedCase{"BeforeSignInBesideAnOwner", R"({"owner":"p","players":{"":{"totals":)" + Counts(22) +
                                                     R"(,"unaccepted":)" + Counts(22) + "}}}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
