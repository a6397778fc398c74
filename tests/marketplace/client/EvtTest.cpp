// Evt and Events: listener order, duplicates, removal by receiver and handler, free functions,
// changes during an invocation, and a listener that fails.
#include "marketplace/client/Evt.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "marketplace/client/Events.h"

namespace Halvorn {
namespace {

// Handlers append their names to this shared vector, and the tests compare it with an expected
// sequence, so one comparison covers which listeners ran, how often and in what order. The fixture
// empties it before each test and owns the probes a and b, whose addresses serve as receivers.
// Tests add listeners, call Invoke, and in several cases change the list and invoke again to see
// what the change did. The last test uses the shared Events hub instead of a local Evt, so it has
// to take its listener out again.
std::vector<std::string> calls;

struct Probe {
    std::string name;
    void OnPing() { calls.push_back(name + ".ping"); }
    void OnOther() { calls.push_back(name + ".other"); }
    void OnValue(int value) { calls.push_back(name + ".value" + std::to_string(value)); }
    void OnValueRef(const int& value) { calls.push_back(name + ".ref" + std::to_string(value)); }
    void OnProfile(const Profile& profile) {
        // data and getMyProfile are dereferenced without a check, so a profile passed to Invoke
        // must have both filled; only a missing name falls back to "?".
        calls.push_back(name + ".profile " + profile.data->getMyProfile->name.value_or("?"));
    }
};

void FreePing() {
    calls.push_back("free.ping");
}

class EvtTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    Probe a{"a"};
    Probe b{"b"};
};

TEST_F(EvtTest, ListenersRunInTheOrderAdded) {
    Evt<> evt;
    evt.AddListener(&b, &Probe::OnPing);
    evt.AddListener(&a, &Probe::OnPing);
    evt.AddListener(Evt<>::Listener(&FreePing));
    evt.AddListener(&a, &Probe::OnOther);
    evt.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.ping", "a.ping", "free.ping", "a.other"}));
}

TEST_F(EvtTest, RemovalTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<Probe*, void (Probe::*)()>> added;
        std::vector<std::pair<Probe*, void (Probe::*)()>> removed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"duplicate runs twice", {{&a, &Probe::OnPing}, {&a, &Probe::OnPing}}, {}, {"a.ping", "a.ping"}},
        {"one removal leaves one",
         {{&a, &Probe::OnPing}, {&a, &Probe::OnPing}},
         {{&a, &Probe::OnPing}},
         {"a.ping"}},
        {"removes the last occurrence",
         {{&a, &Probe::OnPing}, {&b, &Probe::OnPing}, {&a, &Probe::OnPing}, {&b, &Probe::OnOther}},
         {{&a, &Probe::OnPing}},
         {"a.ping", "b.ping", "b.other"}},
        {"same handler other receiver stays", {{&a, &Probe::OnPing}}, {{&b, &Probe::OnPing}}, {"a.ping"}},
        {"same receiver other handler stays", {{&a, &Probe::OnPing}}, {{&a, &Probe::OnOther}}, {"a.ping"}},
        {"never added does nothing", {}, {{&a, &Probe::OnPing}}, {}},
        {"all removed",
         {{&a, &Probe::OnPing}, {&b, &Probe::OnPing}},
         {{&b, &Probe::OnPing}, {&a, &Probe::OnPing}},
         {}},
    };
    for (const auto& c : cases) {
        // SetUp runs once per test, not per table row, so each row has to drop the calls of the
        // row before it.
        calls.clear();
        Evt<> evt;
        for (const auto& [receiver, handler] : c.added) {
            evt.AddListener(receiver, handler);
        }
        for (const auto& [receiver, handler] : c.removed) {
            // This object was never passed to AddListener, so removal can only work by comparing
            // receiver and handler. With a, b, a added for OnPing, removing a's listener must
            // leave a, b and not b, a.
            evt.RemoveListener(Evt<>::Listener(receiver, handler));  // a freshly made listener
        }
        evt.Invoke();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(EvtTest, HandlerOfABaseClass) {
    struct Shell : Probe {};
    Shell shell;
    shell.name = "shell";
    Evt<> evt;
    // The receiver is a Shell* while the handler's type is void (Probe::*)(), so AddListener and
    // RemoveListener must accept a receiver derived from the handler's class and still treat the
    // pair as equal.
    evt.AddListener(&shell, &Probe::OnPing);
    evt.Invoke();
    evt.RemoveListener(&shell, &Probe::OnPing);
    evt.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"shell.ping"});
}

TEST_F(EvtTest, ArgumentReachesHandlersByValueAndByReference) {
    Evt<int> evt;
    evt.AddListener(&a, &Probe::OnValue);
    evt.AddListener(&a, &Probe::OnValueRef);
    evt.Invoke(7);
    evt.RemoveListener(&a, &Probe::OnValue);
    evt.Invoke(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.value7", "a.ref7", "a.ref8"}));
}

TEST_F(EvtTest, ChangesDuringInvokeTakeEffectNextTime) {
    struct SelfRemover {
        Evt<>* evt;
        Probe* other;
        void OnPing() {
            calls.push_back("remover");
            // Both changes happen while Invoke is going through the listeners, so Invoke must
            // tolerate the list changing under it.
            evt->RemoveListener(this, &SelfRemover::OnPing);
            evt->AddListener(other, &Probe::OnPing);
        }
    };
    Evt<> evt;
    SelfRemover remover{&evt, &a};
    evt.AddListener(&remover, &SelfRemover::OnPing);
    evt.AddListener(&b, &Probe::OnPing);
    evt.Invoke();
    evt.Invoke();
    // The first Invoke gives "remover", "b.ping": b is not skipped by the removal ahead of it, and
    // a is not reached yet. The second gives "b.ping", "a.ping", because a was added behind b.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "b.ping", "b.ping", "a.ping"}));
}

TEST_F(EvtTest, FailingListenerStopsTheRest) {
    struct Thrower {
        void OnPing() { throw std::runtime_error("listener failed"); }
    };
    Thrower thrower;
    Evt<> evt;
    evt.AddListener(&a, &Probe::OnPing);
    evt.AddListener(&thrower, &Thrower::OnPing);
    evt.AddListener(&b, &Probe::OnPing);
    // The exception leaves Invoke and reaches the caller, so b, added after the thrower, never
    // runs, while the call already made to a stays recorded.
    EXPECT_THROW(evt.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"a.ping"});
}

TEST_F(EvtTest, EventsHubCarriesEnvelopes) {
    // The hub outlives each test, so a listener left behind elsewhere would show up here before it
    // could disturb the calls below.
    EXPECT_EQ(Events::OnProfileReceived.ListenerCount(), 0u);
    Events::OnProfileReceived.AddListener(&a, &Probe::OnProfile);
    Profile profile;
    profile.data.emplace().getMyProfile.emplace().name = "Pilot";
    Events::OnProfileReceived.Invoke(profile);
    // The hub would otherwise keep a pointer to a, which is destroyed with the fixture. The second
    // Invoke proves the removal, as the profile is recorded only once.
    Events::OnProfileReceived.RemoveListener(&a, &Probe::OnProfile);
    Events::OnProfileReceived.Invoke(profile);
    Events::OnAuctionHouseInitialized.Invoke();  // no listeners: nothing happens
    EXPECT_EQ(calls, std::vector<std::string>{"a.profile Pilot"});
}

}  // namespace
}  // namespace Halvorn
