// Singleton<T> and SingletonPersistent<T>: the first registers, a duplicate destroys its own object,
// and a component made after the registered one is gone takes its place.
#include "marketplace/client/Singleton.h"

#include "tests/marketplace/client/SceneFixture.h"

namespace Halvorn {
namespace {

// Counts how often Awake got past the base step as the registered instance, so a test can tell a
// duplicate (0) from the registered component (1).
struct Desk : Singleton<Desk> {
    int awakeSteps = 0;
    void Awake() override {
        // The base step runs first so that the check below sees its outcome; in a duplicate the
        // check fails and the counter is left alone.
        Singleton::Awake();
        if (IsRegisteredInstance()) {
            ++awakeSteps;
        }
    }
};
struct Keeper : SingletonPersistent<Keeper> {};

using SingletonTest = test::SceneFixture;

TEST_F(SingletonTest, DuplicateDestroysItsOwnObject) {
    const auto first = MakeObject("first");
    const auto second = MakeObject("second");
    Desk& registered = Object(first).AddComponent<Desk>();
    // No frame has run yet: the registration is already in place when AddComponent returns.
    EXPECT_EQ(Desk::Instance(), &registered);
    Desk& duplicate = Object(second).AddComponent<Desk>();
    EXPECT_EQ(duplicate.awakeSteps, 0) << "a duplicate stops after the base step";
    // The duplicate's object is looked for only after a frame, whereas its lack of a registration
    // shows at once.
    Frames();
    EXPECT_FALSE(Scene().IsAlive(second));
    EXPECT_TRUE(Scene().IsAlive(first));
    EXPECT_EQ(Desk::Instance(), &registered);
    EXPECT_EQ(registered.awakeSteps, 1);
}

TEST_F(SingletonTest, LaterComponentRegistersAfterTheFirstIsDestroyed) {
    const auto first = MakeObject("first");
    Object(first).AddComponent<Desk>();
    Scene().Destroy(first);
    Frames();
    EXPECT_EQ(Desk::Instance(), nullptr);
    const auto next = MakeObject("next");
    Desk& replacement = Object(next).AddComponent<Desk>();
    EXPECT_EQ(Desk::Instance(), &replacement);
}

TEST_F(SingletonTest, SceneUnloadEndsTheRegistration) {
    Object(MakeObject("desk")).AddComponent<Desk>();
    Object(MakeObject("keeper")).AddComponent<Keeper>();
    ASSERT_NE(Desk::Instance(), nullptr);
    // Resetting the scene ends even the persistent registration, unlike loading a scene in the
    // next test.
    engine_.ResetScene();
    EXPECT_EQ(Desk::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

TEST_F(SingletonTest, PersistentInstanceOutlivesASceneReload) {
    const auto keeperObject = MakeObject("keeper");
    Keeper& keeper = Object(keeperObject).AddComponent<Keeper>();
    Object(MakeObject("desk")).AddComponent<Desk>();
    // Loading an empty scene drops Desk, while Keeper stays the same component at the same address
    // and its object's handle still resolves.
    ASSERT_TRUE(engine_.LoadSceneText(R"({ "objects": [] })").Ok());
    EXPECT_EQ(Desk::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance(), &keeper);
    EXPECT_TRUE(Scene().IsAlive(keeperObject));
}

TEST_F(SingletonTest, KindsKeepSeparateRegistrations) {
    const auto a = MakeObject("a");
    const auto b = MakeObject("b");
    Keeper& keeper = Object(a).AddComponent<Keeper>();
    Desk& desk = Object(b).AddComponent<Desk>();
    // The frame gives a wrongly detected duplicate time to lose its object before the IsAlive
    // checks.
    Frames();
    EXPECT_EQ(Keeper::Instance(), &keeper);
    EXPECT_EQ(Desk::Instance(), &desk);
    EXPECT_TRUE(Scene().IsAlive(a));
    EXPECT_TRUE(Scene().IsAlive(b));
}

}  // namespace
}  // namespace Halvorn
