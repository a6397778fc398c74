// Contacts: recorded during the step, dispatched after it between live, active objects; triggers
// between every pair of body types that should meet; handlers that destroy or deactivate.
#include <algorithm>
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

using testing::JournalScope;
using testing::ObjectJson;
using testing::PhysicsObject;
using testing::SceneJson;
using Journal = std::vector<std::string>;

// Checks which objects hear about a contact, how often, and when it ends. ContactTest loads a
// scene, steps the engine and counts journal lines such as "zone:TriggerEnter mover", where the
// hearer comes first and the other object last. Parameterised fixtures run the same steps over
// pairs of body types, over changes made to a resting pair, and over movers that are switched off.
// Killer instead changes the scene from inside a handler, and its test reads the scene and the
// number of bodies.
constexpr double kFrame = 1.0 / 60.0;

class ContactTest : public ::testing::Test {
  protected:
    ContactTest() : journalScope(journal) { testing::RegisterPhysicsTestComponents(engine); }

    void Load(const std::string& objects) {
        const ContentStatus status = engine.LoadSceneText(SceneJson(objects));
        ASSERT_TRUE(status.Ok()) << status.Error().Message();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }
    // Matches whole lines only, so an entry has to name hearer, event and other object exactly.
    int Count(const std::string& entry) const {
        return int(std::count(journal.begin(), journal.end(), entry));
    }
    // The result is dereferenced unchecked, so it must not be used for an object that has been
    // destroyed.
    GameObject& Object(const char* name) { return *engine.GetScene().Get(engine.GetScene().Find(name)); }

    Engine engine;
    Journal journal;
    // Declared after journal, so it is built when the journal exists and torn down before the
    // journal goes.
    JournalScope journalScope;
};

struct PairCase {
    const char* name;
    const char* moverType;  // the body that moves from below, through the zone
    const char* zoneType;   // "" is a collider without a body
    // Whether the pair should report contacts at all; false expects complete silence on both
    // sides.
    bool meets;
};

class TriggerPairTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, EnterAndExitOnceWhenPassingThrough) {
    // Both boxes are 20 units wide, so they overlap while their centres are less than 20 apart.
    // The mover goes from y = -100 to -100 + 40 * 6 = 140, which takes it in and fully out again.
    const PairCase& c = GetParam();
    Load(ObjectJson({"mover", "Player", c.moverType, 0, -100}) + ", " +
         ObjectJson({"zone", "StartScreen", c.zoneType, 0, 0}));
    // Move the mover through the zone by its transform (6 units per frame), as game code does.
    for (int frame = 0; frame < 40; ++frame) {
        Transform& t = Object("mover").GetTransform();
        // Steps of 6 are smaller than the boxes, so the mover cannot jump over the zone between
        // two frames.
        t.SetPosition(t.Position() + Vec2{0, 6});
        engine.Step(kFrame);
    }
    // Exact counts on both sides catch a repeated event as well as a missing one.
    const int expected = c.meets ? 1 : 0;
    EXPECT_EQ(Count("mover:TriggerEnter zone"), expected);
    EXPECT_EQ(Count("zone:TriggerEnter mover"), expected);
    EXPECT_EQ(Count("mover:TriggerExit zone"), expected);
    EXPECT_EQ(Count("zone:TriggerExit mover"), expected);
}

// Two static bodies are the one pair here that is expected not to meet.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPairTest,
                         ::testing::Values(PairCase{"DynamicThroughStatic", "Dynamic", "", true},
                                           PairCase{"DynamicThroughKinematic", "Dynamic", "Kinematic", true},
                                           PairCase{"KinematicThroughStatic", "Kinematic", "", true},
                                           PairCase{"KinematicThroughKinematic", "Kinematic", "Kinematic",
                                                    true},
                                           PairCase{"StaticThroughStatic", "Static", "", false}),
                         testing_support::NameMember);

// A trigger pair of non-dynamic bodies that comes to rest overlapping stays entered, however long it
// rests, until something about one of the two changes.
struct RestingPairCase {
    const char* name;
    const char* moverType;  // moved onto the zone by its transform, then left at rest
    const char* zoneType;   // "" is a collider without a body
    // Applied once, after the pair has come to rest; its parameters let one signature cover
    // changes to either object or to the scene.
    void (*change)(Scene& scene, GameObject& mover, GameObject& zone);
    int exits;  // exits the zone hears after the change
};

class RestingPairTest : public ContactTest, public ::testing::WithParamInterface<RestingPairCase> {};

TEST_P(RestingPairTest, StaysEnteredUntilOneOfThemChanges) {
    const RestingPairCase& c = GetParam();
    Load(ObjectJson({"mover", "Player", c.moverType, 0, -100}) + ", " +
         ObjectJson({"zone", "StartScreen", c.zoneType, 0, 0}));
    // The pair starts 100 units apart, so the enter comes from the move below and not from
    // loading.
    Frames(2);
    // Centres 5 apart with boxes of 20 leave a clear overlap.
    Object("mover").GetTransform().SetPosition({5, 0});
    Frames(90);  // long enough for Box2D to put both to sleep
    // The rest of the test means nothing unless the pair entered exactly once and stayed entered,
    // so it stops here otherwise.
    ASSERT_EQ(Count("zone:TriggerEnter mover"), 1);
    ASSERT_EQ(Count("mover:TriggerEnter zone"), 1);
    c.change(engine.GetScene(), Object("mover"), Object("zone"));
    // Enough frames for a late exit or a wrongly repeated enter to show up.
    Frames(30);
    EXPECT_EQ(Count("zone:TriggerEnter mover"), 1) << "no second enter";
    // A destroyed mover is gone by the time its exit is heard.
    EXPECT_EQ(Count("zone:TriggerExit mover") + Count("zone:TriggerExit <gone>"), c.exits);
}

// The control case: going to sleep must not end the contact by itself.
void Unchanged(Scene&, GameObject&, GameObject&) {}
void MoverMovesAway(Scene&, GameObject& mover, GameObject&) {
    mover.GetTransform().SetPosition({0, 200});
}
void MoverMovesWithinTheZone(Scene&, GameObject& mover, GameObject&) {
    // Goes from (5, 0) to (-5, 2), still less than 20 from the zone's centre on both axes, so the
    // contact has to carry on.
    mover.GetTransform().SetPosition({-5, 2});
}
void ZoneMovesAway(Scene&, GameObject&, GameObject& zone) {
    // The mover stays at x = 5, so the centres end up 195 apart, this time without the mover being
    // touched.
    zone.GetTransform().SetPosition({200, 0});
}
void MoverDeactivated(Scene&, GameObject& mover, GameObject&) {
    mover.SetActive(false);
}
void MoverOffAndOnInOneFrame(Scene&, GameObject& mover, GameObject&) {
    // Both calls fall between two steps, so the next step finds the object active in the same
    // place; the table expects neither an exit nor a second enter.
    mover.SetActive(false);
    mover.SetActive(true);
}
void MoverColliderDisabled(Scene&, GameObject& mover, GameObject&) {
    // The object itself stays active here; only its shape drops out of the simulation.
    mover.GetComponent<BoxCollider2D>()->SetEnabled(false);
}
void ZoneColliderDisabled(Scene&, GameObject&, GameObject& zone) {
    zone.GetComponent<BoxCollider2D>()->SetEnabled(false);
}
void MoverDestroyed(Scene& scene, GameObject& mover, GameObject&) {
    scene.Destroy(mover.Handle());
}
// A kinematic body with a velocity is carried off by the physics step, its transform left behind.
void MoverSentOffByItsVelocity(Scene&, GameObject& mover, GameObject&) {
    // 600 units per second is 10 per frame, so the body is clear of the zone within a few frames
    // although nobody moves the transform.
    mover.GetComponent<Rigidbody2D>()->SetVelocity({0, 600});
}

// Each change is paired with the body types that reach it differently; an exit count of 0 means
// the contact must survive the change.
INSTANTIATE_TEST_SUITE_P(
    Changes, RestingPairTest,
    ::testing::Values(
        RestingPairCase{"KinematicOnStaticUnchanged", "Kinematic", "", Unchanged, 0},
        RestingPairCase{"KinematicOnKinematicUnchanged", "Kinematic", "Kinematic", Unchanged, 0},
        RestingPairCase{"StaticOnKinematicUnchanged", "Static", "Kinematic", Unchanged, 0},
        RestingPairCase{"KinematicMovesAwayFromStatic", "Kinematic", "", MoverMovesAway, 1},
        RestingPairCase{"KinematicMovesAwayFromKinematic", "Kinematic", "Kinematic", MoverMovesAway, 1},
        RestingPairCase{"StaticMovesAwayFromKinematic", "Static", "Kinematic", MoverMovesAway, 1},
        RestingPairCase{"KinematicMovesWithinTheZone", "Kinematic", "Kinematic", MoverMovesWithinTheZone, 0},
        RestingPairCase{"StaticZoneMovesAway", "Kinematic", "", ZoneMovesAway, 1},
        RestingPairCase{"KinematicZoneMovesAwayFromStatic", "Static", "Kinematic", ZoneMovesAway, 1},
        RestingPairCase{"KinematicDeactivated", "Kinematic", "Kinematic", MoverDeactivated, 1},
        RestingPairCase{"StaticDeactivated", "Static", "Kinematic", MoverDeactivated, 1},
        RestingPairCase{"KinematicOffAndOnInOneFrame", "Kinematic", "", MoverOffAndOnInOneFrame, 0},
        RestingPairCase{"KinematicColliderDisabled", "Kinematic", "", MoverColliderDisabled, 1},
        RestingPairCase{"StaticZoneColliderDisabled", "Kinematic", "", ZoneColliderDisabled, 1},
        RestingPairCase{"KinematicDestroyed", "Kinematic", "Kinematic", MoverDestroyed, 1},
        RestingPairCase{"StaticDestroyed", "Static", "Kinematic", MoverDestroyed, 1},
        RestingPairCase{"KinematicSentOffByItsVelocity", "Kinematic", "", MoverSentOffByItsVelocity, 1}),
    testing_support::NameMember);

TEST_F(ContactTest, BodiesThatFellAsleepStillMeetWhenMovedByTheirTransform) {
    // Neither object has velocity or gravity, so both lie still, 200 units apart, until the player
    // is moved.
    Load(ObjectJson({"player", "Player", "Kinematic", 0, -200}) + ", " +
         ObjectJson({"pickup", "", "Dynamic", 0, 0}));
    Frames(120);  // both rest long enough for Box2D to put them to sleep
    // Setting the transform has to wake the bodies, or the overlap would go unnoticed.
    Object("player").GetTransform().SetPosition({0, 0});
    Frames(2);
    EXPECT_EQ(Count("pickup:TriggerEnter player"), 1);
}

TEST_F(ContactTest, SolidBodiesReportCollisions) {
    // The last three values make the ball solid and send it up at 600 units per second, 10 per
    // frame.
    Load(ObjectJson({"ball", "", "Dynamic", 0, -40, false, 0, 600}) + ", " +
         ObjectJson({"wall", "", "", 0, 0, false}));
    Frames(10);
    EXPECT_EQ(Count("ball:CollisionEnter wall"), 1);
    EXPECT_EQ(Count("wall:CollisionEnter ball"), 1);
    // Unhindered, ten frames would carry the ball from -40 to 60. The boxes touch when the centres
    // are 20 apart, so the wall should hold it near y = -20.
    EXPECT_LT(Object("ball").GetTransform().Position().y, -15.0f) << "a solid wall stops the ball";
}

// Destroys the other object and deactivates its own on the first trigger contact.
class Killer : public Component {
  public:
    // Runs while contacts are being dispatched, so both changes take effect with another contact
    // possibly still waiting.
    void OnTriggerEnter2D(ObjectHandle other) override {
        GetScene().Destroy(other);
        Object().SetActive(false);
        ++hits;
    }
    int hits = 0;
};

TEST_F(ContactTest, HandlerThatDestroysTheOtherAndHidesItselfIsSafe) {
    // The type has to be known before Load, because the scene text names it.
    engine.Registry().Register<Killer>("Killer");
    // Written by hand because ObjectJson always adds a Probe and has no place for a Killer.
    // Gravity is off so the bullet stays over the enemies.
    Load(R"({ "name": "bullet", "components": [ { "type": "Rigidbody2D", "fields": { "GravityScale": 0 } },
              { "type": "BoxCollider2D", "fields": { "Size": [20, 20], "IsTrigger": true } },
              { "type": "Killer" } ] }, )" +
         ObjectJson({"enemyA", "Enemy", "", 5, 0}) + ", " + ObjectJson({"enemyB", "Enemy", "", -5, 0}));
    // Both enemies lie 5 units from the bullet and overlap it from the start, so two contacts are
    // due together and the second must be dropped once the first handler has run.
    Frames(3);
    Scene& scene = engine.GetScene();
    EXPECT_EQ(Object("bullet").GetComponent<Killer>()->hits, 1) << "no more contacts once it is inactive";
    // Which enemy is hit first is left open, so the test counts the missing ones and does not name
    // one.
    const int destroyed = int(!scene.Find("enemyA").IsSet()) + int(!scene.Find("enemyB").IsSet());
    EXPECT_EQ(destroyed, 1);
    // The two are the surviving enemy and the bullet, whose body still counts while it is
    // inactive.
    EXPECT_EQ(scene.System<PhysicsWorld>().BodyCount(), 2u) << "the destroyed enemy's body is gone";
}

TEST_F(ContactTest, DeactivatedObjectsMakeNoContactsAndReappearWhereTheirTransformIs) {
    Load(ObjectJson({"bullet", "Player", "Dynamic", 0, 0}) + ", " +
         ObjectJson({"enemy", "Enemy", "", 0, 300}));
    Object("bullet").SetActive(false);
    // Placed right on the enemy while switched off. The contact may only start after reactivation,
    // and only if the body is put where the transform now is and not back at the origin.
    Object("bullet").GetTransform().SetPosition({0, 300});
    Frames(3);
    EXPECT_EQ(Count("enemy:TriggerEnter bullet"), 0);
    Object("bullet").SetActive(true);
    Frames(2);
    EXPECT_EQ(Count("enemy:TriggerEnter bullet"), 1);
}

struct ExitCase {
    const char* name;
    const char* moverType;
};

class TriggerExitOnDeactivateTest : public ContactTest, public ::testing::WithParamInterface<ExitCase> {};

// Both objects start at the origin, so the enter comes from loading and the exit can only come
// from the deactivation.
TEST_P(TriggerExitOnDeactivateTest, TheSideStillActiveHearsTheExit) {
    Load(ObjectJson({"bullet", "Player", GetParam().moverType, 0, 0}) + ", " +
         ObjectJson({"zone", "Enemy", "", 0, 0}));
    Frames(2);
    ASSERT_EQ(Count("zone:TriggerEnter bullet"), 1);
    Object("bullet").SetActive(false);
    Frames(2);
    EXPECT_EQ(Count("zone:TriggerExit bullet"), 1);
    EXPECT_EQ(Count("bullet:TriggerExit zone"), 0) << "an inactive object hears nothing";
}

TEST_P(TriggerExitOnDeactivateTest, DisablingOnlyTheColliderEndsAndStopsContacts) {
    Load(ObjectJson({"bullet", "Player", GetParam().moverType, 0, 0}) + ", " +
         ObjectJson({"zone", "Enemy", "", 0, 0}));
    Frames(2);
    ASSERT_EQ(Count("zone:TriggerEnter bullet"), 1);
    auto* collider = Object("bullet").GetComponent<BoxCollider2D>();
    // Unlike deactivating the object, this leaves it able to receive events, so both sides should
    // hear the exit.
    collider->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Count("zone:TriggerExit bullet"), 1);
    EXPECT_EQ(Count("bullet:TriggerExit zone"), 1) << "the object is still active and hears the end";
    collider->SetEnabled(true);
    Frames(2);
    // The total includes the enter from before, so 2 means exactly one new contact after enabling.
    EXPECT_EQ(Count("zone:TriggerEnter bullet"), 2);
}

TEST_F(ContactTest, ColliderAuthoredDisabledMeetsNothingUntilEnabled) {
    // Spelled out because ObjectJson cannot write a component that starts disabled. The Probe
    // stays enabled, so silence here is due to the collider.
    Load(R"({ "name": "zone", "components": [ { "type": "BoxCollider2D", "enabled": false,
              "fields": { "Size": [20, 20], "IsTrigger": true } }, { "type": "Probe" } ] }, )" +
         ObjectJson({"bullet", "Player", "Dynamic", 0, 0}));
    Frames(2);
    EXPECT_EQ(Count("zone:TriggerEnter bullet"), 0);
    Object("zone").GetComponent<BoxCollider2D>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Count("zone:TriggerEnter bullet"), 1);
}

// Runs both tests of the fixture for each mover type, against a zone that has no body component.
INSTANTIATE_TEST_SUITE_P(Movers, TriggerExitOnDeactivateTest,
                         ::testing::Values(ExitCase{"Dynamic", "Dynamic"},
                                           ExitCase{"Kinematic", "Kinematic"}),
                         testing_support::NameMember);

TEST_F(ContactTest, TimeScaleZeroHaltsBodiesAndContacts) {
    Load(ObjectJson({"bullet", "Player", "Dynamic", 0, -100, true, 0, 600}) + ", " +
         ObjectJson({"enemy", "Enemy", "", 0, 0}));
    engine.GetTime().SetTimeScale(0.0f);
    Frames(60);
    // Compared exactly, because a time scale of 0 must not let the bullet drift even slightly,
    // whatever its velocity.
    EXPECT_EQ(Object("bullet").GetTransform().Position(), (Vec2{0, -100}));
    EXPECT_EQ(Count("enemy:TriggerEnter bullet"), 0);
    engine.GetTime().SetTimeScale(1.0f);
    // At 10 units per frame the bullet covers the 80 units to the enemy's edge in about 8 frames,
    // so 60 frames are ample, and it passes through because both are triggers.
    Frames(60);
    EXPECT_EQ(Count("enemy:TriggerEnter bullet"), 1);
}

}  // namespace
}  // namespace engine
