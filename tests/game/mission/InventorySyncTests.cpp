// InventorySync without a network: the pages of a fetch, what an inventory does to the totals, the push
// entries, the overall score, and which answers may change the totals.
#include "game/mission/InventorySync.h"

#include <gtest/gtest.h>

#include "engine/storage/AppStorage.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

// Checks the rules that decide whose count wins, the game's or the service's, with plain values
// and no network. InventoryPages gathers the pages of a fetch, ApplyInventory turns the entries
// into totals, and InventoryDeltas turns totals back into push entries. InventorySync ties these
// together: StartFetch and StartPush hand out ids, and FetchAnswered and PushAnswered use them to
// tell current answers from outdated ones. Pushing is closed until one fetch has succeeded, and a
// new session closes it again.
constexpr int kWood = 4;
constexpr int kIron = 9;

// Without an identifier the game item is left out altogether, which is one of the incomplete
// shapes an entry can have.
Halvorn::Inventory Entry(std::optional<std::string> itemId, int32_t count) {
    Halvorn::Inventory entry;
    entry.ItemCount = count;
    if (itemId) {
        entry.gameItem = Halvorn::GameItem{};
        entry.gameItem->itemId = std::move(itemId);
    }
    return entry;
}

// Takes the index of a kind and looks up its identifier, so tests can name resources by number.
Halvorn::Inventory Entry(int kind, int32_t count) {
    return Entry(std::string(GameManager::ResourceItemIDs[static_cast<size_t>(kind)]), count);
}

// Fills the optional layers of an answer one by one; a test for incomplete answers can then remove
// a single layer and leave the others intact.
Halvorn::GetMyInventoryByGame Page(std::vector<Halvorn::Inventory> entries,
                                   std::optional<std::string> token) {
    Halvorn::GetMyInventoryByGame page;
    page.data.emplace();
    page.data->getMyInventorybyGame.emplace();
    page.data->getMyInventorybyGame->inventory = std::move(entries);
    page.data->getMyInventorybyGame->nextToken = std::move(token);
    return page;
}

ResourceVector Filled(int32_t value) {
    // Declared without values, so the fill on the next line is what gives the elements defined
    // contents.
    ResourceVector totals;
    totals.fill(value);
    return totals;
}

TEST(InventoryPages, IncompleteAnswersFailTheFetch) {
    Halvorn::GetMyInventoryByGame noData;
    Halvorn::GetMyInventoryByGame noRecord;
    noRecord.data.emplace();
    Halvorn::GetMyInventoryByGame noList = Page({}, std::nullopt);
    noList.data->getMyInventorybyGame->inventory.reset();
    // From the outside in: no answer, no data, no record in the data, and a record without its
    // list. An empty list is different, as it is a valid page.
    const std::optional<Halvorn::GetMyInventoryByGame> cases[] = {std::nullopt, noData, noRecord, noList};
    for (const auto& answer : cases) {
        InventoryPages pages;
        EXPECT_EQ(pages.Add(answer), InventoryPages::Step::Failed);
    }
}

TEST(InventoryPages, FollowsTokensUntilEmptyAndKeepsEveryEntry) {
    InventoryPages pages;
    EXPECT_EQ(pages.Add(Page({Entry(kWood, 5)}, "p2")), InventoryPages::Step::NextPage);
    EXPECT_EQ(pages.NextToken(), "p2");
    EXPECT_EQ(pages.Add(Page({Entry(kIron, 3)}, "p3")), InventoryPages::Step::NextPage);
    // A last page without entries completes the fetch and leaves the two gathered earlier
    // untouched.
    EXPECT_EQ(pages.Add(Page({}, "")), InventoryPages::Step::Complete);
    ASSERT_EQ(pages.Entries().size(), 2u);
    EXPECT_EQ(pages.Entries()[1].ItemCount, 3);
}

TEST(InventoryPages, ARepeatedTokenOrEndlessPagingFails) {
    InventoryPages repeated;
    ASSERT_EQ(repeated.Add(Page({}, "same")), InventoryPages::Step::NextPage);
    // Following a token that was just followed would ask for the same page again, so it ends the
    // fetch as failed.
    EXPECT_EQ(repeated.Add(Page({}, "same")), InventoryPages::Step::Failed);

    InventoryPages endless;
    InventoryPages::Step step = InventoryPages::Step::NextPage;
    // Each token is new here, so the check for repeats does not trigger and the page limit has to
    // stop the paging, at the latest with page number kMaxPages.
    for (int i = 0; i < InventoryPages::kMaxPages && step == InventoryPages::Step::NextPage; ++i) {
        step = endless.Add(Page({}, "t" + std::to_string(i)));
    }
    EXPECT_EQ(step, InventoryPages::Step::Failed);
}

TEST(ApplyInventory, EntriesSetTheKindsTheyNameOnly) {
    struct Case {
        const char* label;
        std::vector<Halvorn::Inventory> entries;
        std::vector<std::pair<int, int32_t>> expected;  // kinds that differ from the previous 7
    };
    // The same identifier in lower case, to show that the comparison is exact. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    const std::string woodLower = [] {
        std::string id(GameManager::ResourceItemIDs[kWood]);
        for (char& c : id) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return id;
    }();
    const Case cases[] = {
        {"wood and iron", {Entry(kWood, 12), Entry(kIron, 3)}, {{kWood, 12}, {kIron, 3}}},
        {"another game's item", {Entry(std::string("01ZZZZZZZZZZZZZZZZZZZZZZZZ"), 40)}, {}},
        {"identifier compared with case", {Entry(woodLower, 40)}, {}},
        {"no game item or no id",
         {Entry(std::nullopt, 40),
          [] {
              // Has a game item but no identifier in it, while the entry before has no game item;
              // neither may match a kind or fail the others.
              Halvorn::Inventory e = Entry(std::nullopt, 41);
              e.gameItem = Halvorn::GameItem{};
              return e;
          }()},
         {}},
        {"later entry wins", {Entry(kWood, 1), Entry(kWood, 2)}, {{kWood, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting from 7 everywhere makes an untouched kind visible: one wrongly set to zero
        // would differ from the expected 7.
        ResourceVector expected = Filled(7);
        for (const auto& [kind, count] : c.expected) {
            expected[static_cast<size_t>(kind)] = count;
        }
        EXPECT_EQ(ApplyInventory(Filled(7), c.entries), expected);
    }
    // An empty list clears all kinds, whereas a list holding nothing but unknown items, as in the
    // cases above, leaves them at 7. The two must not be treated alike.
    EXPECT_EQ(ApplyInventory(Filled(7), {}), Filled(0)) << "an empty inventory holds nothing";
}

TEST(InventoryDeltas, TwentyTwoTotalsWithTheirIdentifiersInOrder) {
    ResourceVector totals = Filled(0);
    totals[kWood] = 14;
    totals[21] = 2;
    const std::vector<Halvorn::InventoryDelta> deltas = InventoryDeltas(totals);
    ASSERT_EQ(deltas.size(), 22u);
    // The position in the list is the kind, and totals of zero are sent as well, so a push states
    // the complete holdings and the service need not know what changed.
    for (size_t i = 0; i < deltas.size(); ++i) {
        EXPECT_EQ(deltas[i].itemId, std::string(GameManager::ResourceItemIDs[i]));
        EXPECT_EQ(deltas[i].itemCount, totals[i]);
    }
}

TEST(OverallGameScore, SumsTheBestScoresOfEveryMission) {
    engine::CloseAppStorage();
    GameManager::ResetToInitialValues();
    // Zero at the start shows that the 350 below comes from the two keys written here, 100 + 250.
    EXPECT_EQ(OverallGameScore(), 0);
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(0, 1), 100);
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(1, 3), 250);
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(4, 11), 9000);  // no such mission
    EXPECT_EQ(OverallGameScore(), 350);
    engine::CloseAppStorage();
}

// Holds the state that InventorySync works on but does not own: the caller passes in the totals,
// which a fetch may change, and the unaccepted part, which is an input to it.
class InventorySyncTest : public ::testing::Test {
  protected:
    // A first fetch that succeeds, so that pushes may start.
    void FetchOnce(std::vector<Halvorn::Inventory> entries = {Entry(kWood, 10)}) {
        ASSERT_EQ(sync_.FetchAnswered(sync_.StartFetch(), entries, totals_, unaccepted_),
                  InventorySync::FetchOutcome::Applied);
    }

    InventorySync sync_;
    ResourceVector totals_ = Filled(0);
    ResourceVector unaccepted_ = Filled(0);  // the part of the totals the service has not accepted
};

TEST_F(InventorySyncTest, NothingIsPushedBeforeAFetchHasSucceeded) {
    EXPECT_FALSE(sync_.StartPush());
    // A missing entry list stands for a failed fetch. It is answered with Ignored and does not
    // open the way for pushes.
    const InventorySync::FetchId failed = sync_.StartFetch();
    EXPECT_EQ(sync_.FetchAnswered(failed, std::nullopt, totals_, unaccepted_),
              InventorySync::FetchOutcome::Ignored);
    EXPECT_FALSE(sync_.StartPush()) << "a failed fetch tells nothing about the service's totals";
}

TEST_F(InventorySyncTest, EarningsBeforeTheFirstFetchAreAddedToItAndPushed) {
    totals_[kWood] = 4;  // a mission won while the service was out of reach
    unaccepted_[kWood] = 4;
    ASSERT_FALSE(sync_.StartPush());
    const auto outcome = sync_.FetchAnswered(
        sync_.StartFetch(), std::vector{Entry(kWood, 10), Entry(kIron, 3)}, totals_, unaccepted_);
    // PushAgain tells the caller that the totals now hold more than the service knows: 10 fetched
    // and 4 earned make 14. Iron has no open change and takes the fetched 3.
    EXPECT_EQ(outcome, InventorySync::FetchOutcome::PushAgain);
    EXPECT_EQ(totals_[kWood], 14);
    EXPECT_EQ(totals_[kIron], 3);
    EXPECT_TRUE(sync_.StartPush());
}

TEST_F(InventorySyncTest, AFailedPushKeepsTheTotalsUntilAPushSucceeds) {
    FetchOnce();
    // Only the totals change and unaccepted_ stays at zero, so after the first fetch it is the
    // failed push that protects the 14 from being overwritten.
    totals_[kWood] = 14;
    const auto push = sync_.StartPush();
    ASSERT_TRUE(push);
    sync_.PushAnswered(*push, false);
    EXPECT_TRUE(sync_.Unsynchronised());
    const InventorySync::FetchId fetch = sync_.StartFetch();
    EXPECT_EQ(sync_.FetchAnswered(fetch, std::vector{Entry(kWood, 10)}, totals_, unaccepted_),
              InventorySync::FetchOutcome::PushAgain);
    EXPECT_EQ(totals_[kWood], 14) << "the service's older total must not overwrite the earned one";

    const auto retry = sync_.StartPush();
    ASSERT_TRUE(retry);
    sync_.PushAnswered(*retry, true);
    EXPECT_FALSE(sync_.Unsynchronised());
    // Now that the retry was accepted the service has the last word, even with a lower count: 9
    // replaces 14.
    EXPECT_EQ(sync_.FetchAnswered(sync_.StartFetch(), std::vector{Entry(kWood, 9)}, totals_, unaccepted_),
              InventorySync::FetchOutcome::Applied);
    EXPECT_EQ(totals_[kWood], 9);
}

TEST_F(InventorySyncTest, AFetchRequestedBeforeTheLatestPushIsDiscarded) {
    FetchOnce();
    // Started before the push, so its answer may describe the inventory from before the push
    // arrived. Although the push is accepted, applying the 10 would undo it until the next fetch.
    const InventorySync::FetchId early = sync_.StartFetch();
    totals_[kWood] = 14;
    const auto push = sync_.StartPush();
    sync_.PushAnswered(*push, true);
    EXPECT_EQ(sync_.FetchAnswered(early, std::vector{Entry(kWood, 10)}, totals_, unaccepted_),
              InventorySync::FetchOutcome::Ignored);
    EXPECT_EQ(totals_[kWood], 14);
}

TEST_F(InventorySyncTest, OnlyTheLatestPushDecidesWhetherTheTotalsAreSynchronised) {
    FetchOnce();
    const auto first = sync_.StartPush();
    const auto second = sync_.StartPush();
    // Answers arrive in the reverse order of the pushes. Each push carries complete totals, so the
    // later one settles the matter and the late failure of the first is dropped.
    sync_.PushAnswered(*second, true);
    sync_.PushAnswered(*first, false);
    EXPECT_FALSE(sync_.Unsynchronised()) << "the later push carried every total";
    const auto third = sync_.StartPush();
    const auto fourth = sync_.StartPush();
    // The mirrored case: the late success of the older push must not hide that the newest totals
    // were refused.
    sync_.PushAnswered(*fourth, false);
    sync_.PushAnswered(*third, true);
    EXPECT_TRUE(sync_.Unsynchronised());
}

// The first fetch of a sign-in puts the unaccepted change on top of what the service answers, and only
// that: totals held in memory (a scene reload keeps them) are the service's and are not added again.
struct FirstFetchCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    int32_t heldWood;        // the totals before the fetch
    int32_t unacceptedWood;  // of which not accepted by the service
    int32_t fetchedWood;
    int32_t expectedWood;
    InventorySync::FetchOutcome outcome;
};

class FirstFetch : public ::testing::TestWithParam<FirstFetchCase> {};

TEST_P(FirstFetch, AddsTheUnacceptedChangeOnceOnTopOfTheFetchedCounts) {
    const FirstFetchCase& c = GetParam();
    InventorySync sync;
    ResourceVector totals = Filled(0);
    ResourceVector unaccepted = Filled(0);
    totals[kWood] = c.heldWood;
    unaccepted[kWood] = c.unacceptedWood;
    (void)sync.StartPush();  // the change was made before the service was reached: nothing is pushed
    // A failed attempt comes first on purpose: it must leave the totals alone and not count as the
    // first fetch, or the unaccepted change would be lost with the next one.
    const InventorySync::FetchId failed = sync.StartFetch();
    EXPECT_EQ(sync.FetchAnswered(failed, std::nullopt, totals, unaccepted),
              InventorySync::FetchOutcome::Ignored);
    EXPECT_EQ(
        sync.FetchAnswered(sync.StartFetch(), std::vector{Entry(kWood, c.fetchedWood)}, totals, unaccepted),
        c.outcome);
    EXPECT_EQ(totals[kWood], c.expectedWood);

    // The push carrying the change is accepted; a later fetch only overwrites.
    const auto push = sync.StartPush();
    ASSERT_TRUE(push);
    // True means that the answer belonged to the current push, so the caller may clear its
    // unaccepted change; the fetch below passes zeros for that reason.
    EXPECT_TRUE(sync.PushAnswered(*push, true));
    EXPECT_EQ(
        sync.FetchAnswered(sync.StartFetch(), std::vector{Entry(kWood, c.expectedWood)}, totals, Filled(0)),
        InventorySync::FetchOutcome::Applied);
    EXPECT_EQ(totals[kWood], c.expectedWood);
}

// The result is the fetched count plus the unaccepted part, never below zero; the held total does
// not enter it. Fetched 10 and 4 open give 14; fetched 50 and 4 open give 54 although 54 were
// held; fetched 4 and -6 open would give -2 and become 0. With nothing open the fetch is simply
// applied and no push is asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFetch,
    ::testing::Values(
        FirstFetchCase{"EarnedOffline", 4, 4, 10, 14, InventorySync::FetchOutcome::PushAgain},
        FirstFetchCase{"ReloadWithTotalsHeld", 54, 4, 50, 54, InventorySync::FetchOutcome::PushAgain},
        FirstFetchCase{"HeldAndNothingNew", 50, 0, 50, 50, InventorySync::FetchOutcome::Applied},
        FirstFetchCase{"SpentOfflineBeyondTheService", 0, -6, 4, 0, InventorySync::FetchOutcome::PushAgain}),
    [](const auto& info) { return std::string(info.param.name); });

// A push whose answer never came (the game stopped): when the service holds exactly its totals, it was
// taken and the change is not added a second time; otherwise it was not, and the change is added.
TEST(FirstFetchAfterAnUnansweredPush, AddsTheChangeOnlyWhenTheServiceDoesNotHoldThePushedTotals) {
    ResourceVector unaccepted = Filled(0);
    unaccepted[kWood] = 4;
    ResourceVector pushed = Filled(0);
    pushed[kWood] = 14;
    struct Case {
        int32_t fetchedWood;
        int32_t expectedWood;
        InventorySync::FetchOutcome outcome;
    };
    // With 14 fetched, equal to the pushed totals, the change is already included and adding it
    // would give 18. With 10 fetched, the push was not taken and 10 + 4 restores 14.
    for (const Case c : {Case{14, 14, InventorySync::FetchOutcome::Accepted},
                         Case{10, 14, InventorySync::FetchOutcome::PushAgain}}) {
        SCOPED_TRACE(c.fetchedWood);
        InventorySync sync;
        // Both cases start and end at 14 Wood, so it is the outcome that tells them apart:
        // Accepted closes the change, PushAgain asks for another push.
        ResourceVector totals = pushed;
        EXPECT_EQ(sync.FetchAnswered(sync.StartFetch(), std::vector{Entry(kWood, c.fetchedWood)}, totals,
                                     unaccepted, pushed),
                  c.outcome);
        EXPECT_EQ(totals[kWood], c.expectedWood);
    }
}

TEST_F(InventorySyncTest, AnotherSignInReconcilesAgainAndEarlierAnswersNoLongerCount) {
    FetchOnce();
    // Both the push and the fetch are still unanswered when the session changes, so their ids
    // belong to the player who has left.
    const auto push = sync_.StartPush();
    const InventorySync::FetchId early = sync_.StartFetch();
    sync_.NewSession();
    // False keeps the caller from clearing the new player's unaccepted change on the strength of
    // the old player's push.
    EXPECT_FALSE(sync_.PushAnswered(*push, true)) << "the push of the previous player";
    EXPECT_EQ(sync_.FetchAnswered(early, std::vector{Entry(kWood, 3)}, totals_, unaccepted_),
              InventorySync::FetchOutcome::Ignored);
    EXPECT_FALSE(sync_.StartPush()) << "nothing is pushed before the new player's first fetch";
    // The success of FetchOnce belonged to the previous session, so the next fetch is again a
    // first one and adds the open change of whoever signed in.
    EXPECT_FALSE(sync_.HasFetched());
}

}  // namespace
}  // namespace game
