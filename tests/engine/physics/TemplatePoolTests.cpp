// Pooled templates: an instance destroyed and asked for again is the same object put back as a new
// instance would be (fields, names, tags, activation and transforms below the root, its body's motion,
// Start again), a destruction asked for in one life does not end the next, the handle finds nothing
// while the instance waits, and a bad "pool" value is one error naming the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using testing::JournalScope;
using testing::Probe;

// A component whose life changes its fields.
class Counter : public Component {
  public:
    // Registered below as Count, Word and Marks: a number, a string and a vector. Each Update
    // changes all three, so a value carried over from an earlier life would show in whichever kind
    // of field kept it.
    std::int32_t count = 0;
    std::string word;
    std::vector<float> marks;
    int starts = 0;  // not a field: counts over every life
    void Start() override { ++starts; }
    void Update() override {
        ++count;
        word += "x";
        marks.push_back(1.0f);
    }
};

// With no gravity and a velocity of 120 downwards, a shot made at y 100 is near y -20 after one
// second. Counter's values (5, "five", [0.5]) differ from its C++ defaults, so going back to the
// defaults cannot pass for going back to the template. Glow starts inactive and off its parent's
// origin for the same reason.
constexpr const char* kShot = R"({
  "name": "Shot", "pool": 2, "tag": "Enemy",
  "components": [
    { "type": "Rigidbody2D", "fields": { "GravityScale": 0, "Velocity": [0, -120] } },
    { "type": "BoxCollider2D", "fields": { "Size": [10, 10], "IsTrigger": true } },
    { "type": "Counter", "fields": { "Count": 5, "Word": "five", "Marks": [0.5] } },
    { "type": "Probe", "fields": { "Label": "shot" } } ],
  "children": [ { "name": "Glow", "position": [0, 8], "active": false } ]
})";

class TemplatePoolTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // The component types are registered before the templates that name them are added. The sink
    // holds `this` and writes to log_, which ties it to the fixture's lifetime.
    TemplatePoolTest() : journalScope_(journal_) {
        previousSink_ = SetLogSink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
        testing::RegisterPhysicsTestComponents(engine_);
        engine_.Registry().Register<Counter>("Counter", [](Fields<Counter>& f) {
            f.Field("Count", &Counter::count).Field("Word", &Counter::word).Field("Marks", &Counter::marks);
        });
        EXPECT_TRUE(engine_.Templates().Add("Shot", kShot, "templates/Shot.json").Ok());
        // FreshShot is the same text with the pool entry cut out, so the two templates differ in
        // pooling alone. The searched text must match kShot to the letter, trailing space
        // included: otherwise find returns npos and replace throws.
        std::string unpooled = kShot;
        unpooled.replace(unpooled.find(R"("pool": 2, )"), std::string(R"("pool": 2, )").size(), "");
        EXPECT_TRUE(engine_.Templates().Add("FreshShot", unpooled, "templates/FreshShot.json").Ok());
        EXPECT_TRUE(engine_.LoadSceneText(R"({ "objects": [] })").Ok());
    }
    // This runs before the members are destroyed, so no line can reach log_ through the fixture's
    // sink once log_ is gone.
    ~TemplatePoolTest() override { SetLogSink(previousSink_); }

    Scene& GetScene() { return engine_.GetScene(); }
    // The empty parent handle puts the instance at the root. The lookup is dereferenced unchecked,
    // so `templ` must be a template that was added.
    GameObject& Make(const std::string& templ, Vec2 at) {
        return *GetScene().Get(GetScene().Instantiate(TemplateRef{templ}, {}, at));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(kFrame);
        }
    }

    // Members are built in this order and destroyed in reverse. journalScope_ therefore receives a
    // journal_ that already exists, and engine_ goes first, while the journal is still there for
    // its components.
    std::vector<std::string> journal_;
    JournalScope journalScope_;
    std::vector<std::string> log_;
    LogSink previousSink_;
    Engine engine_;
};

// How an instance's first life ends before the second is asked for.
struct LastLife {
    const char* name;
    bool delayedFirst;  // a 1 s destruction was asked for before the end, as a bullet's lifetime does
    bool endsByDelay;   // the life ends by that delay rather than at once
};

class PooledLifeTest : public TemplatePoolTest, public ::testing::WithParamInterface<LastLife> {};

// Changes the first instance's tag, child, scale, velocity and fields, ends its life, then holds
// the reused instance and one from the unpooled template to the same expectations. Any difference
// between the two is something the pool failed to put back.
TEST_P(PooledLifeTest, TheNextLifeStartsAsANewInstance) {
    const LastLife& last = GetParam();
    GameObject& first = Make("Shot", {0, 100});
    const ObjectHandle handle = first.Handle();
    first.SetTag("Player");
    GetScene().Get(first.GetTransform().GetChild(0))->SetActive(true);
    GetScene().Get(first.GetTransform().GetChild(0))->GetTransform().SetLocalPosition({30, 30});
    first.GetTransform().SetLocalScale({2, 2});
    first.GetComponent<Rigidbody2D>()->SetVelocity({400, 0});
    first.GetComponent<Rigidbody2D>()->AddForce({5000, 5000});
    if (last.delayedFirst) {
        GetScene().Destroy(handle, 1.0f);
    }
    // 61 frames of 1/60 s run just past the 1 s delay. 30 frames are half a second, so where a
    // lifetime was asked for as well, that destruction still has half a second to go when the
    // object is destroyed below.
    Step(last.endsByDelay ? 61 : 30);
    if (!last.endsByDelay) {
        // No frame runs between this call and the lookup that follows, so the handle has to stop
        // finding the object at once.
        GetScene().Destroy(handle);
    }
    EXPECT_EQ(GetScene().Get(handle), nullptr) << "waiting in the pool, the handle finds nothing";

    // Drops the first life's entries. What remains is one OnEnable from the reused shot, then
    // Awake and OnEnable from the fresh one, whose Probe has the same label.
    journal_.clear();
    GameObject& again = Make("Shot", {0, 100});
    GameObject& fresh = Make("FreshShot", {0, 100});
    EXPECT_EQ(again.Handle(), handle) << "the pooled instance is reused";
    EXPECT_EQ(journal_, (std::vector<std::string>{"shot:OnEnable", "shot:Awake", "shot:OnEnable"}))
        << "woken once in its first life, enabled again in this one";
    for (GameObject* object : {&again, &fresh}) {
        SCOPED_TRACE(object->Name());
        EXPECT_EQ(object->Tag(), "Enemy");
        EXPECT_EQ(object->GetTransform().LocalScale(), (Vec2{1, 1}));
        const GameObject& glow = *GetScene().Get(object->GetTransform().GetChild(0));
        EXPECT_FALSE(glow.ActiveSelf());
        EXPECT_EQ(glow.GetTransform().LocalPosition(), (Vec2{0, 8}));
        const Counter& counter = *object->GetComponent<Counter>();
        EXPECT_EQ(counter.count, 5);
        EXPECT_EQ(counter.word, "five");
        EXPECT_EQ(counter.marks, (std::vector<float>{0.5f}));
    }
    // One second outlasts the half second left on the first life's pending destruction. If that
    // were still tied to the handle, it would end the second life during these frames.
    Step(60);
    EXPECT_NE(GetScene().Get(handle), nullptr) << "the first life's destruction does not end this one";
    // `starts` is not a registered field, so restoring the fields leaves it alone: one Start from
    // the first life and one from this make 2.
    EXPECT_EQ(again.GetComponent<Counter>()->starts, 2) << "Start once in each life";
    EXPECT_EQ(again.GetComponent<Counter>()->count, fresh.GetComponent<Counter>()->count);
    EXPECT_NEAR(again.GetTransform().Position().x, fresh.GetTransform().Position().x, 1e-3);
    EXPECT_NEAR(again.GetTransform().Position().y, fresh.GetTransform().Position().y, 1e-3);
    EXPECT_NEAR(again.GetTransform().Position().y, 100 - 120, 1.0) << "no velocity or force left over";
}

// A life cannot end by a delay that was not asked for, so the pair false, true is left out.
INSTANTIATE_TEST_SUITE_P(Ends, PooledLifeTest,
                         ::testing::Values(LastLife{"destroyed_at_once", false, false},
                                           LastLife{"destroyed_at_once_with_a_lifetime_pending", true, false},
                                           LastLife{"lifetime_ran_out", true, true}),
                         testing_support::NameMember);

// The pool size is 2, so the third shot goes beyond it, yet it must get a handle of its own and
// come back for reuse like the others.
TEST_F(TemplatePoolTest, MoreShotsThanThePoolHoldsAreMadeAndKept) {
    std::vector<ObjectHandle> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(Make("Shot", {float(i) * 50, 0}).Handle());
    }
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[1], out[2]);
    // Taken while all three shots are out, so it is the count to return to once three are out
    // again.
    const std::size_t objects = GetScene().ObjectCount();
    for (ObjectHandle handle : out) {
        GetScene().Destroy(handle);
    }
    Step();
    for (int i = 0; i < 3; ++i) {
        Make("Shot", {0, 0});
    }
    EXPECT_EQ(GetScene().ObjectCount(), objects) << "the three come back instead of new ones";
}

// Instantiates directly because Make puts everything at the root. Pooling needs both a pooled
// template and no parent: each shot here lacks one of the two, so its old handle dies and the next
// request gets a different one.
TEST_F(TemplatePoolTest, AShotUnderAParentAndAnUnpooledShotAreMadeAndFreedAsBefore) {
    const ObjectHandle parent = GetScene().CreateObject("Parent");
    const ObjectHandle child = GetScene().Instantiate(TemplateRef{"Shot"}, parent, {0, 0});
    const ObjectHandle loose = GetScene().Instantiate(TemplateRef{"FreshShot"}, {}, {0, 0});
    GetScene().Destroy(child);
    GetScene().Destroy(loose);
    Step();
    EXPECT_NE(GetScene().Instantiate(TemplateRef{"Shot"}, parent, {0, 0}), child);
    EXPECT_NE(GetScene().Instantiate(TemplateRef{"FreshShot"}, {}, {0, 0}), loose);
    EXPECT_FALSE(GetScene().IsAlive(child));
    EXPECT_FALSE(GetScene().IsAlive(loose));
}

// The first shot is still out when the scene is loaded again. A count of zero shows that no
// instance, in use or waiting, outlives the load.
TEST_F(TemplatePoolTest, ASceneReloadDropsThePoolAndItsInstances) {
    const ObjectHandle first = Make("Shot", {0, 0}).Handle();
    EXPECT_TRUE(engine_.LoadSceneText(R"({ "objects": [] })").Ok());
    EXPECT_EQ(GetScene().ObjectCount(), 0u);
    const ObjectHandle next = Make("Shot", {0, 0}).Handle();
    EXPECT_NE(next, first);
    EXPECT_TRUE(GetScene().IsAlive(next));
}

struct BadPool {
    const char* name;
    // Pasted into the template as raw JSON, so a text value has to bring its own quotes.
    const char* value;
};

class BadPoolTest : public ::testing::TestWithParam<BadPool> {};

TEST_P(BadPoolTest, IsOneErrorNamingTheFile) {
    Engine engine;
    const std::string text = std::string(R"({ "name": "Shot", "pool": )") + GetParam().value + " }";
    const ContentStatus added = engine.Templates().Add("Shot", text, "templates/Shot.json");
    ASSERT_FALSE(added.Ok());
    EXPECT_EQ(added.Error().Message(), "templates/Shot.json: pool: expected a whole number from 1 to 1000");
}

// 0 and 1001 lie just outside the two ends of the accepted range. The other values are a negative,
// a fraction and two of the wrong type, and all six give the same message.
INSTANTIATE_TEST_SUITE_P(Values, BadPoolTest,
                         ::testing::Values(BadPool{"zero", "0"}, BadPool{"negative", "-4"},
                                           BadPool{"too_many", "1001"}, BadPool{"fraction", "2.5"},
                                           BadPool{"text", "\"ten\""}, BadPool{"null", "null"}),
                         testing_support::NameMember);

}  // namespace
}  // namespace engine
