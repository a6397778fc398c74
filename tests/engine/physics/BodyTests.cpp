// Bodies: velocity and forces in world units, kinematic bodies carried by their parents, gravity.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using testing::ObjectJson;
using testing::PhysicsObject;
using testing::SceneJson;

// Checks how bodies and transforms drive each other while the engine steps at 60 frames a second.
// Each test loads a small JSON scene through the BodyTest fixture, steps the engine, and compares
// the transform, the Rigidbody2D or the Box2D body with values worked out by hand. BodyListTest
// repeats one scenario for several orders of destruction, to show that objects and bodies stay
// matched.
constexpr double kFrame = 1.0 / 60.0;

class BodyTest : public ::testing::Test {
  protected:
    // Registered before any Load, because the scene text refers to components by type name.
    BodyTest() { testing::RegisterPhysicsTestComponents(engine); }
    void Load(const std::string& objects) {
        const ContentStatus status = engine.LoadSceneText(SceneJson(objects));
        ASSERT_TRUE(status.Ok()) << status.Error().Message();
    }
    // Looks the path up afresh on each call and dereferences the result unchecked, so the object
    // must exist.
    GameObject& Object(const char* path) { return *engine.GetScene().Get(engine.GetScene().Find(path)); }
    Engine engine;
};

TEST_F(BodyTest, VelocityMovesTheTransformInWorldUnitsPerSecond) {
    // Starts at the origin with 900 units per second upward; 60 steps of 1/60 s make one second,
    // so it should end at y = 900.
    Load(ObjectJson({"bullet", "", "Dynamic", 0, 0, true, 0, 900}));
    for (int i = 0; i < 60; ++i) {
        engine.Step(kFrame);
    }
    // Fast bodies are not held back by Box2D's per-step travel limit.
    EXPECT_NEAR(Object("bullet").GetTransform().Position().y, 900.0f, 0.5f);
    EXPECT_NEAR(Object("bullet").GetComponent<Rigidbody2D>()->Velocity().y, 900.0f, 0.01f);
}

TEST_F(BodyTest, ForceOfOneStepChangesVelocityByForceOverMassTimesStep) {
    Load(ObjectJson({"bullet", "", "Dynamic", 0, 0}));
    auto& body = *Object("bullet").GetComponent<Rigidbody2D>();
    body.SetVelocity({0, 0});
    // 60000 over mass 1, times 1/60 s, gives a velocity change of 1000.
    body.AddForce({0, 60000});
    engine.Step(kFrame);
    EXPECT_NEAR(body.Velocity().y, 1000.0f, 0.5f) << "mass 1, step 1/60 s";
    // No new force is added, so a force that was kept would push the velocity to about 2000.
    engine.Step(kFrame);
    EXPECT_NEAR(body.Velocity().y, 1000.0f, 0.5f) << "the force lasts one step";
}

TEST_F(BodyTest, KinematicBodyFollowsAMovingParent) {
    // ObjectJson writes no children, so the parent is spelled out around it.
    Load(R"({ "name": "level", "children": [ )" + ObjectJson({"enemy", "Enemy", "Kinematic", 10, 500}) +
         " ] }");
    // Only the parent moves: the enemy's world y becomes 500 - 200 = 300 while its local position
    // stays (10, 500).
    Object("level").GetTransform().SetLocalPosition({0, -200});
    engine.Step(kFrame);
    const b2Body* body =
        engine.GetScene().System<PhysicsWorld>().FindBody(engine.GetScene().Find("level/enemy"));
    ASSERT_NE(body, nullptr);
    // Box2D positions are in metres and have to be scaled back to world units.
    EXPECT_NEAR(body->GetPosition().y * PhysicsWorld::kPixelsPerMeter, 300.0f, 1e-3f);
    EXPECT_EQ(Object("level/enemy").GetTransform().LocalPosition(), (Vec2{10, 500}))
        << "kinematic bodies never write back";
}

TEST_F(BodyTest, GravityScaleScalesTheWorldGravity) {
    Load(ObjectJson({"coin", "", "Dynamic", 0, 0}));
    auto& body = *Object("coin").GetComponent<Rigidbody2D>();
    // ObjectJson writes a gravity scale of 0, so without this the coin would not fall at all.
    body.SetGravityScale(2.0f);
    for (int i = 0; i < 60; ++i) {
        engine.Step(kFrame);
    }
    // After one second of steps the speed equals the acceleration, here twice the world gravity.
    EXPECT_NEAR(body.Velocity().y, 2.0f * PhysicsWorld::kDefaultGravity.y, 1.0f);
}

// Bodies are kept in a list that fills the gap of a destroyed one with the last: whatever the order of
// destruction, each object still finds its own body and a destroyed one finds none.
struct DestroyCase {
    const char* name;
    // Names are destroyed in this order, with a step after each one.
    std::vector<const char*> destroyed;
};

class BodyListTest : public BodyTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(BodyListTest, EachObjectKeepsItsOwnBody) {
    const std::vector<const char*> names = {"a", "b", "c", "d", "e"};
    std::string objects;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Spaced 100 units apart, so a body's x tells whose it is: "c" belongs at 200. Handing an
        // object the wrong body shows up as a wrong position.
        objects += (i == 0 ? "" : ", ") + ObjectJson({names[i], "", "Kinematic", float(i) * 100.0f, 0});
    }
    Load(objects);
    Scene& scene = engine.GetScene();
    for (const char* name : GetParam().destroyed) {
        scene.Destroy(scene.Find(name));
        // Stepping between destructions lets the world deal with each removal on its own, so later
        // ones act on an already rearranged list.
        engine.Step(kFrame);
    }
    const ObjectHandle late = scene.CreateObject("late");  // may take a freed slot
    // The other objects lie at y = 0, so y = 500 marks the newcomer's body as its own and not one
    // left by a destroyed object.
    scene.Get(late)->GetTransform().SetPosition({0, 500});
    // A collider without a Rigidbody2D is given a body as well, which the count below includes.
    scene.Get(late)->AddComponent<BoxCollider2D>();
    engine.Step(kFrame);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ObjectHandle object = scene.Find(names[i]);
        if (!object.IsSet()) {
            continue;
        }
        const b2Body* body = world.FindBody(object);
        ASSERT_NE(body, nullptr) << names[i];
        EXPECT_NEAR(body->GetPosition().x * PhysicsWorld::kPixelsPerMeter, float(i) * 100.0f, 1e-3f)
            << names[i];
    }
    const b2Body* lateBody = world.FindBody(late);
    ASSERT_NE(lateBody, nullptr);
    EXPECT_NEAR(lateBody->GetPosition().y * PhysicsWorld::kPixelsPerMeter, 500.0f, 1e-3f);
    // For AllButOne this is 5 - 4 + 1 = 2: the survivor "d" and the late object. A leaked body
    // would make the count too high.
    EXPECT_EQ(world.BodyCount(), names.size() - GetParam().destroyed.size() + 1);
}

// TheLast leaves no gap to fill, TheFirst and AMiddleOne do, and the longer orders destroy objects
// whose bodies may already have been moved.
INSTANTIATE_TEST_SUITE_P(Orders, BodyListTest,
                         ::testing::Values(DestroyCase{"None", {}}, DestroyCase{"TheLast", {"e"}},
                                           DestroyCase{"TheFirst", {"a"}}, DestroyCase{"AMiddleOne", {"c"}},
                                           DestroyCase{"FirstThenLast", {"a", "e"}},
                                           DestroyCase{"AllButOne", {"b", "a", "e", "c"}}),
                         testing_support::NameMember);

}  // namespace
}  // namespace engine
