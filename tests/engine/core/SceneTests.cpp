// Scene objects: lifecycle order, activation, handles, destruction in game time, finding, transforms.
#include <gtest/gtest.h>

#include <map>
#include "tests/support/CaseName.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

using testing::JournalScope;
using testing::Probe;
using Journal = std::vector<std::string>;

// Steps an Engine by hand in frames of 1/60 s and checks the scene through the journal that Probe
// components fill, or by asking the scene itself. SceneTest builds a new engine, scene and journal
// for each test, and the parameterized suites derive from it to share its helpers. Awake and
// OnEnable are already in the journal when MakeProbe returns, and SetActive and SetParent report
// at once. Start, Update and destruction need a frame, so many tests clear the journal after their
// setup and then step.
constexpr double kFrame = 1.0 / 60.0;

class SceneTest : public ::testing::Test {
  protected:
    SceneTest() : scene(engine.ResetScene()), journalScope(journal) {}

    // The label stays empty, so journal entries carry the object's name; probes in one test need
    // distinct names to be told apart. Without a parent the object is made at the top level.
    ObjectHandle MakeProbe(const std::string& name, ObjectHandle parent = {}) {
        const ObjectHandle handle = scene.CreateObject(name, parent);
        scene.Get(handle)->AddComponent<Probe>();
        return handle;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }

    // The order of these members matters. The scene reference comes from the engine, and
    // journalScope stores the address of journal. Destruction runs backwards, so Probe::journal is
    // null again before the vector and the engine go, and callbacks sent while the engine is torn
    // down cannot write into a dead vector.
    Engine engine;
    Scene& scene;
    Journal journal;
    JournalScope journalScope;
};

TEST_F(SceneTest, LifecycleRunsInOrderAcrossFrames) {
    const ObjectHandle a = MakeProbe("a");
    Frames(2);
    scene.Get(a)->SetActive(false);
    scene.Get(a)->SetActive(true);
    // This marks the object and leaves the rest to the next frame. That third frame therefore adds
    // OnDisable and OnDestroy but no third Update, and switching off and on before it brought
    // neither a second Awake nor a second Start.
    scene.Destroy(a);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update", "a:OnDisable",
                                "a:OnEnable", "a:OnDisable", "a:OnDestroy"}))
        << "an object marked for destruction gets no more updates";
}

// Types that step: one with its own Update, one that only inherits it, one with only a Start.
class Stepper : public Component {
  public:
    void Update() override { ++steps; }
    int steps = 0;
};
// Declares no Update itself, so a check that looked just at the class's own members would wrongly
// leave it out.
class InheritedStepper : public Stepper {};
class Starter : public Component {
  public:
    void Start() override { ++starts; }
    int starts = 0;
};
class Quiet : public Component {};

// Components without an Update or Start of their own are left out of those phases; the others, also
// those that only inherit one, are stepped.
TEST_F(SceneTest, OnlyComponentsWithAStartOrUpdateAreStepped) {
    GameObject& object = *scene.Get(scene.CreateObject("o"));
    // The references are read after more components were added and three frames have run, so the
    // test relies on components keeping their address.
    Stepper& own = object.AddComponent<Stepper>();
    object.AddComponent<Quiet>();
    InheritedStepper& inherited = object.AddComponent<InheritedStepper>();
    Starter& starter = object.AddComponent<Starter>();
    Frames(3);
    EXPECT_EQ(own.steps, 3);
    EXPECT_EQ(inherited.steps, 3);
    EXPECT_EQ(starter.starts, 1);
}

// OnEnable has run before the object is switched off, but Start is still owed. Two inactive frames
// do not use it up; the first active frame runs Start and then Update.
TEST_F(SceneTest, StartWaitsForTheFirstActiveFrame) {
    const ObjectHandle a = MakeProbe("a");
    scene.Get(a)->SetActive(false);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    journal.clear();
    scene.Get(a)->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a:OnEnable", "a:Start", "a:Update"}));
}

// Activates another object when it starts.
class Waker : public Component {
  public:
    // The result of Get is used unchecked, so target must name a living object when this component
    // starts.
    void Start() override { GetScene().Get(target)->SetActive(true); }
    ObjectHandle target;
};

// Objects a, w and c (made in that order; w wakes `wakes` when it starts) wait inactive for two
// frames, then `activate` runs (a leading '-' deactivates) and two frames follow. Starts keep the
// order the objects were made in, whatever order they are activated in; an object woken by a Start
// starts in the same pass when it was made after the one that woke it, else in the next frame.
struct LateStartCase {
    std::string name;
    std::vector<std::string> activate;
    // Empty makes w wake itself, which changes nothing because w is active by the time its Start
    // runs.
    std::string wakes;
    Journal starts;  // "a:Start" ... with "frame" after each frame
};

class LateStartTest : public SceneTest, public ::testing::WithParamInterface<LateStartCase> {};

TEST_P(LateStartTest, StartsInTheOrderObjectsWereMade) {
    const LateStartCase& c = GetParam();
    std::map<std::string, ObjectHandle> objects;
    Waker* waker = nullptr;
    for (const std::string name : {"a", "w", "c"}) {
        objects[name] = MakeProbe(name);
        if (name == "w") {
            waker = &scene.Get(objects[name])->AddComponent<Waker>();
        }
    }
    // A name other than a, w or c would make the map insert an unset handle, which Waker could not
    // resolve.
    waker->target = objects[c.wakes.empty() ? "w" : c.wakes];
    // Switched off before the first frame, so all three still owe their Start. The map visits them
    // as a, c, w, which differs from the order they were made in.
    for (const auto& [name, handle] : objects) {
        scene.Get(handle)->SetActive(false);
    }
    Frames(2);
    journal.clear();
    for (const std::string& step : c.activate) {
        // For "-a", off is true, the name becomes "a" and the call is SetActive(false); for "a" it
        // is SetActive(true).
        const bool off = step.front() == '-';
        scene.Get(objects[off ? step.substr(1) : step])->SetActive(!off);
    }
    Journal starts;
    for (int frame = 0; frame < 2; ++frame) {
        Frames(1);
        for (const std::string& entry : journal) {
            if (entry.ends_with(":Start")) {
                starts.push_back(entry);
            }
        }
        journal.clear();
        // The marker separates a Start in the same pass from one in the next frame: {"w:Start",
        // "c:Start", "frame"} against {"w:Start", "frame", "a:Start"}.
        starts.push_back("frame");
    }
    EXPECT_EQ(starts, c.starts);
}

// In WokenBeforeItsWaker the pass has already gone by a when w wakes it, so a starts in the second
// frame. In OnAndOffAgain a is inactive again before the frame begins and gets no Start.
// OffAndOnAgain activates c before w, yet w starts first because it was made first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LateStartTest,
    ::testing::Values(
        LateStartCase{"ActivatedInReverse", {"c", "a"}, "", {"a:Start", "c:Start", "frame", "frame"}},
        LateStartCase{"WokenAfterItsWaker", {"w"}, "c", {"w:Start", "c:Start", "frame", "frame"}},
        LateStartCase{"WokenBeforeItsWaker", {"w"}, "a", {"w:Start", "frame", "a:Start", "frame"}},
        LateStartCase{"OnAndOffAgain", {"a", "c", "-a"}, "", {"c:Start", "frame", "frame"}},
        LateStartCase{"OffAndOnAgain",
                      {"c", "w", "-c", "c"},
                      "a",
                      {"w:Start", "c:Start", "frame", "a:Start", "frame"}}),
    testing_support::NameMember);

// The hidden child was switched off on its own, so it gets no second OnDisable with the parent and
// no OnEnable when the parent returns. The shown child keeps its own flag and loses just its state
// in the hierarchy.
TEST_F(SceneTest, DeactivatingAParentDisablesActiveDescendantsOnly) {
    const ObjectHandle parent = MakeProbe("parent");
    const ObjectHandle shown = MakeProbe("shown", parent);
    const ObjectHandle hidden = MakeProbe("hidden", parent);
    scene.Get(hidden)->SetActive(false);
    journal.clear();
    scene.Get(parent)->SetActive(false);
    EXPECT_EQ(journal, (Journal{"parent:OnDisable", "shown:OnDisable"}));
    EXPECT_TRUE(scene.Get(shown)->ActiveSelf());
    EXPECT_FALSE(scene.Get(shown)->ActiveInHierarchy());
    journal.clear();
    scene.Get(parent)->SetActive(true);
    EXPECT_EQ(journal, (Journal{"parent:OnEnable", "shown:OnEnable"}));
}

TEST_F(SceneTest, StaleHandlesResolveToNullEvenWhenTheSlotIsReused) {
    const ObjectHandle first = scene.CreateObject("first");
    scene.Destroy(first);
    EXPECT_NE(scene.Get(first), nullptr) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(scene.Get(first), nullptr);
    const ObjectHandle second = scene.CreateObject("second");
    // The slot number is the same for both objects, so the index alone cannot identify one; the
    // next check shows that the old handle still does not reach the new object.
    EXPECT_EQ(second.index, first.index);
    EXPECT_EQ(scene.Get(first), nullptr);
    EXPECT_EQ(scene.Get(second)->Name(), "second");
    EXPECT_EQ(scene.Get(ObjectHandle{}), nullptr);
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildren) {
    const ObjectHandle parent = MakeProbe("parent");
    const ObjectHandle child = MakeProbe("child", parent);
    Frames(1);
    journal.clear();
    scene.Destroy(parent);
    Frames(1);
    EXPECT_EQ(scene.Get(child), nullptr);
    // The whole subtree is disabled before anything in it is destroyed, parent first in both
    // rounds, so the parent's OnDestroy comes after the child's OnDisable.
    EXPECT_EQ(journal,
              (Journal{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

struct DelayCase {
    const char* name;
    float timeScale;
    int frames;
    bool alive;
};

class DelayedDestroyTest : public SceneTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, CountsGameTime) {
    const DelayCase& c = GetParam();
    const ObjectHandle doomed = scene.CreateObject("doomed");
    scene.Destroy(doomed, 2.0f);
    // Set after the Destroy call, so the delay has to be counted on the running game clock;
    // turning 2 s into 120 frames at the call would fail the pause and slow motion cases.
    engine.GetTime().SetTimeScale(c.timeScale);
    Frames(c.frames);
    EXPECT_EQ(scene.IsAlive(doomed), c.alive);
}

// At full speed 119 frames make about 1.98 s and 120 make 2 s. At half speed 239 frames make about
// 1.99 s, and at scale 0 no game time passes however many frames run.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         ::testing::Values(DelayCase{"OneFrameEarly", 1.0f, 119, true},
                                           DelayCase{"OnTime", 1.0f, 120, false},
                                           DelayCase{"HeldByPause", 0.0f, 600, true},
                                           DelayCase{"SlowMotion", 0.5f, 239, true}),
                         testing_support::NameMember);

TEST_F(SceneTest, DelayedDestructionResumesAfterPause) {
    const ObjectHandle doomed = scene.CreateObject("doomed");
    scene.Destroy(doomed, 1.0f);
    // These 30 frames use up 0.5 s and the 100 paused ones nothing. The next 29 reach 59/60 s, so
    // the object lives until one more frame completes the second.
    Frames(30);
    engine.GetTime().SetTimeScale(0.0f);
    Frames(100);
    engine.GetTime().SetTimeScale(1.0f);
    Frames(29);
    EXPECT_TRUE(scene.IsAlive(doomed));
    Frames(1);
    EXPECT_FALSE(scene.IsAlive(doomed));
}

TEST_F(SceneTest, FindWithTagSeesOnlyActiveObjectsInSceneOrder) {
    const ObjectHandle root = scene.CreateObject("root");
    const ObjectHandle hidden = scene.CreateObject("hidden", root);
    const ObjectHandle first = scene.CreateObject("first", root);
    const ObjectHandle second = scene.CreateObject("second");
    for (ObjectHandle h : {hidden, first, second}) {
        scene.Get(h)->SetTag("Enemy");
    }
    scene.Get(hidden)->SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Enemy"), first);
    std::vector<ObjectHandle> all;
    scene.FindAllWithTag("Enemy", all);
    EXPECT_EQ(all, (std::vector<ObjectHandle>{first, second}));
    EXPECT_FALSE(scene.FindWithTag("Player").IsSet());
    // A path lookup finds the inactive object, unlike the searches by tag and by name.
    EXPECT_EQ(scene.Find("root/hidden"), hidden);
    EXPECT_EQ(scene.FindByName("first"), first);
    EXPECT_FALSE(scene.FindByName("hidden").IsSet()) << "finding by name sees active objects only";
}

TEST_F(SceneTest, ChildrenKeepAuthoredOrderAndWorldPositionsFollowParents) {
    const ObjectHandle level = scene.CreateObject("level");
    const ObjectHandle a = scene.CreateObject("a", level);
    const ObjectHandle b = scene.CreateObject("b", level);
    Transform& levelTransform = scene.Get(level)->GetTransform();
    EXPECT_EQ(levelTransform.ChildCount(), 2);
    EXPECT_EQ(levelTransform.GetChild(1), b);
    levelTransform.SetLocalPosition({0, 100});
    levelTransform.SetLocalRotation(90);
    levelTransform.SetLocalScale({2, 2});
    Transform& aTransform = scene.Get(a)->GetTransform();
    aTransform.SetLocalPosition({10, 0});
    // The local (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20) and moved by
    // the parent's (0, 100), which gives (0, 120).
    EXPECT_NEAR(aTransform.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(aTransform.Position().y, 120.0f, 1e-4f);
    EXPECT_NEAR(aTransform.Rotation(), 90.0f, 1e-4f);
    aTransform.SetPosition({-50, 100});
    // Setting a world position runs the same steps backwards: (-50, 100) less (0, 100) is (-50,
    // 0), turned back it is (0, 50), and halved it is (0, 25).
    EXPECT_NEAR(aTransform.LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(aTransform.LocalPosition().y, 25.0f, 1e-4f);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDisables) {
    const ObjectHandle off = scene.CreateObject("off");
    scene.Get(off)->SetActive(false);
    const ObjectHandle moved = MakeProbe("moved");
    journal.clear();
    // The object's own flag is untouched; the new parent alone makes it inactive, and OnDisable
    // arrives during the call without a frame.
    scene.Get(moved)->GetTransform().SetParent(off);
    EXPECT_EQ(journal, (Journal{"moved:OnDisable"}));
    EXPECT_EQ(scene.Get(off)->GetTransform().GetChild(0), moved);
}

TEST_F(SceneTest, PoolHandsOutChildrenCyclicallyFromAKeptIndex) {
    const ObjectHandle pool = scene.CreateObject("pool");
    std::vector<ObjectHandle> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(scene.CreateObject("item", pool));
    }
    // The caller keeps this index and TakeFromPool advances it. Four takes from three children use
    // 0, 1, 2 and 0 and leave it at 1; a stored 7 wraps to 7 % 3 = 1.
    std::int32_t next = 0;
    std::vector<ObjectHandle> taken;
    for (int i = 0; i < 4; ++i) {
        taken.push_back(TakeFromPool(scene, pool, next));
    }
    EXPECT_EQ(taken, (std::vector<ObjectHandle>{items[0], items[1], items[2], items[0]}));
    EXPECT_EQ(next, 1);
    next = 7;  // an index from an older, larger pool wraps
    EXPECT_EQ(TakeFromPool(scene, pool, next), items[1]);
    // A pool without children yields an unset handle, so callers must check the result before
    // using it.
    const ObjectHandle empty = scene.CreateObject("empty");
    EXPECT_FALSE(TakeFromPool(scene, empty, next).IsSet());
}

TEST_F(SceneTest, ApplicationPauseReachesActiveComponents) {
    MakeProbe("a");
    const ObjectHandle hidden = MakeProbe("hidden");
    scene.Get(hidden)->SetActive(false);
    journal.clear();
    engine.SetApplicationPaused(true);
    // Repeating the same state sends nothing, so the journal holds one Pause; the inactive probe
    // gets none.
    engine.SetApplicationPaused(true);
    EXPECT_EQ(journal, (Journal{"a:Pause"}));
    EXPECT_TRUE(engine.GetApplication().IsPaused());
}

TEST_F(SceneTest, DestroyingDuringUpdateKeepsTheFrameSafe) {
    // One component destroys the other, later in the update order, and itself.
    struct Destroyer : Component {
        ObjectHandle victim;
        // Destroy marks the objects and they go later in the frame, so this component can finish
        // its Update after destroying itself.
        void Update() override {
            GetScene().Destroy(victim);
            GetScene().Destroy(Handle());
        }
    };
    const ObjectHandle killer = scene.CreateObject("killer");
    Destroyer& destroyer = scene.Get(killer)->AddComponent<Destroyer>();
    destroyer.victim = MakeProbe("victim");
    // Copied out because the frame below destroys the killer along with its component, after which
    // the destroyer reference must not be read.
    const ObjectHandle victim = destroyer.victim;
    Frames(1);
    EXPECT_FALSE(scene.IsAlive(victim));
    EXPECT_FALSE(scene.IsAlive(killer));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim:Update"), 0);
}

}  // namespace
}  // namespace engine
