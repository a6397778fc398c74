// Transforms: the world placement taken in one walk up the chain is the one Position() and Rotation()
// give, bit for bit (the physics layer compares them with ==); a change anywhere above a transform
// counts as its change; turning by no angle changes nothing.
#include <gtest/gtest.h>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

// Compares floats by their bit pattern instead of by value. With == on floats, 0.0f and -0.0f are
// equal; here they give 0x00000000 and 0x80000000, so a lost sign of zero fails the test.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// One level of a chain, from the root down: local position, rotation and scale.
struct Level {
    Vec2 position;
    // The defaults let a case leave out what it does not need: {{3.5f, -2.25f}, 17.0f} is a turned
    // level with scale (1, 1).
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

struct ChainCase {
    const char* name;
    // Must hold at least one level, because Build ends by dereferencing the object made for the
    // last one.
    std::vector<Level> levels;
};

class PlacementTest : public ::testing::TestWithParam<ChainCase> {
  protected:
    // Members are constructed in the order they are declared, so engine must stay above scene:
    // ResetScene() is called on it while the reference is being bound.
    PlacementTest() : scene(engine.ResetScene()) {}

    // Makes one object per level, each under the one before it, and returns the transform of the
    // last. The first is created with a default handle as its parent, which makes it the root of
    // the chain.
    Transform& Build(const std::vector<Level>& levels) {
        ObjectHandle parent;
        for (const Level& level : levels) {
            parent = scene.CreateObject("level", parent);
            Transform& transform = scene.Get(parent)->GetTransform();
            transform.SetLocalPosition(level.position);
            transform.SetLocalRotation(level.rotation);
            transform.SetLocalScale(level.scale);
        }
        return scene.Get(parent)->GetTransform();
    }

    Engine engine;
    Scene& scene;
};

TEST_P(PlacementTest, OneWalkGivesPositionAndRotationBitForBit) {
    // Reads the same leaf by both routes, WorldPlacement() and the separate getters, with no
    // change in between, so a difference in bits can only come from how each route computes.
    const Transform& leaf = Build(GetParam().levels);
    const Transform::Placement placement = leaf.WorldPlacement();
    EXPECT_EQ(Bits(placement.position.x), Bits(leaf.Position().x));
    EXPECT_EQ(Bits(placement.position.y), Bits(leaf.Position().y));
    EXPECT_EQ(Bits(placement.rotation), Bits(leaf.Rotation()));
}

TEST_P(PlacementTest, SettingTheWorldPlacementGivesWhatTheTransformThenReads) {
    Transform& leaf = Build(GetParam().levels);
    // The returned placement must match later reads bit for bit, yet it is not held to the
    // requested position. A parent with an x scale of 0, as in ZeroScale, flattens its children
    // onto a line that the requested point can miss.
    const Transform::Placement set = leaf.SetWorldPlacement({{123.456f, -78.9f}, 33.3f});
    EXPECT_EQ(Bits(set.position.x), Bits(leaf.Position().x));
    EXPECT_EQ(Bits(set.position.y), Bits(leaf.Position().y));
    EXPECT_EQ(Bits(set.rotation), Bits(leaf.Rotation()));
    // The requested angle has to be met only within a tolerance, since taking the parents' angles
    // off and adding them again rounds.
    EXPECT_NEAR(set.rotation, 33.3f, 1e-3f);
}

// Builds levels from the index alone, so each run gets the same chain. The modulo works on
// integers before the conversion to float. Level 0 has position (-1, 0.5), rotation -20 and scale
// (1, -1); level 7 has position (0, 0.5), rotation 49 % 40 - 20 = -11 and scale (1, 1). Every even
// level mirrors y.
std::vector<Level> DeepChain(int depth) {
    std::vector<Level> levels;
    for (int i = 0; i < depth; ++i) {
        levels.push_back(
            {{float(i % 3) - 1.0f, 0.5f}, float(i * 7 % 40) - 20.0f, {1.0f, i % 2 ? 1.0f : -1.0f}});
    }
    return levels;
}

// Each chain runs through both tests above, and its last level is the leaf under test. In
// UnderATurnedScaledParent the leaf's (10, 0) is doubled to (20, 0), turned by 90 degrees to about
// (0, 20) and shifted by (0, 100), so it lands near (0, 120) in the world.
INSTANTIATE_TEST_SUITE_P(
    Chains, PlacementTest,
    ::testing::Values(ChainCase{"Root", {{{3.5f, -2.25f}, 17.0f}}},
                      ChainCase{"RootAtNegativeZero", {{{-0.0f, -0.0f}, -0.0f}}},
                      ChainCase{"UnderATurnedScaledParent", {{{0, 100}, 90.0f, {2, 2}}, {{10, 0}, 0.0f}}},
                      ChainCase{"ThreeTurnedLevels",
                                {{{1, 2}, 33.3f}, {{-4.5f, 7}, -71.9f, {0.5f, 3}}, {{0.1f, 0.2f}, 12.5f}}},
                      ChainCase{"MirroredLevels", {{{5, 5}, 180.0f, {-1, 1}}, {{-0.0f, 3}, 0.0f, {1, -1}}}},
                      ChainCase{"ZeroScale", {{{1, 1}, 45.0f, {0, 1}}, {{2, 3}, 10.0f}}},
                      // Float sums depend on their order: (0.1 + 0.2) - 71.9 is not (-71.9 + 0.2) + 0.1.
                      ChainCase{"RotationsSummedFromTheRoot",
                                {{{0, 0}, 0.1f}, {{1, 0}, 0.2f}, {{0, 1}, -71.9f}}},
                      ChainCase{"DeeperThanOneWalkHolds", DeepChain(40)}),
    testing_support::NameMember);

// What counts as a change of a transform's placement: any change to it or to one above it.
struct ChangeCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. They share one
    // signature, so each leaves the handles it does not use unnamed.
    void (*change)(Scene& scene, ObjectHandle root, ObjectHandle middle, ObjectHandle leaf,
                   ObjectHandle other);
    // The answer expected from the leaf, whichever object the change was made to.
    bool changed;
};

class ChangedSinceTest : public ::testing::TestWithParam<ChangeCase> {};

// The handle must refer to a living object, as the result of Get is dereferenced unchecked.
Transform& TransformOf(Scene& scene, ObjectHandle handle) {
    return scene.Get(handle)->GetTransform();
}

TEST_P(ChangedSinceTest, SeesChangesToTheTransformAndAboveIt) {
    Engine engine;
    Scene& scene = engine.ResetScene();
    const ObjectHandle root = scene.CreateObject("root");
    const ObjectHandle middle = scene.CreateObject("middle", root);
    const ObjectHandle leaf = scene.CreateObject("leaf", middle);
    const ObjectHandle other = scene.CreateObject("other");
    // Taken after all four objects exist, so that creating and parenting them does not count as a
    // change. Edits() is static and belongs to no single transform, whereas ChangedSince is asked
    // of the leaf.
    const std::uint64_t before = Transform::Edits();
    GetParam().change(scene, root, middle, leaf, other);
    EXPECT_EQ(TransformOf(scene, leaf).ChangedSince(before), GetParam().changed);
}

// The scene is root, middle, leaf in one chain, with other standing apart. AnotherObject is the
// case that keeps ChangedSince from answering true for an edit outside the leaf's own chain.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedSinceTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](Scene&, ObjectHandle, ObjectHandle, ObjectHandle, ObjectHandle) {}, false},
        ChangeCase{"AnotherObject",
                   [](Scene& s, ObjectHandle, ObjectHandle, ObjectHandle, ObjectHandle o) {
                       TransformOf(s, o).SetLocalPosition({1, 2});
                   },
                   false},
        ChangeCase{"ItsLocalPosition",
                   [](Scene& s, ObjectHandle, ObjectHandle, ObjectHandle l, ObjectHandle) {
                       TransformOf(s, l).SetLocalPosition({1, 2});
                   },
                   true},
        ChangeCase{"ItsWorldRotation",
                   [](Scene& s, ObjectHandle, ObjectHandle, ObjectHandle l, ObjectHandle) {
                       TransformOf(s, l).SetRotation(30.0f);
                   },
                   true},
        ChangeCase{"ItsWorldPlacement",
                   [](Scene& s, ObjectHandle, ObjectHandle, ObjectHandle l, ObjectHandle) {
                       TransformOf(s, l).SetWorldPlacement({{5, 5}, 10.0f});
                   },
                   true},
        ChangeCase{"TheParentsRotation",
                   [](Scene& s, ObjectHandle, ObjectHandle m, ObjectHandle, ObjectHandle) {
                       TransformOf(s, m).SetLocalRotation(90.0f);
                   },
                   true},
        ChangeCase{"TheRootsScale",
                   [](Scene& s, ObjectHandle r, ObjectHandle, ObjectHandle, ObjectHandle) {
                       TransformOf(s, r).SetLocalScale({2, 2});
                   },
                   true},
        ChangeCase{"TheRootsWorldPosition",
                   [](Scene& s, ObjectHandle r, ObjectHandle, ObjectHandle, ObjectHandle) {
                       TransformOf(s, r).SetPosition({0, -100});
                   },
                   true},
        ChangeCase{"MovedUnderAnotherParent",
                   [](Scene& s, ObjectHandle, ObjectHandle, ObjectHandle l, ObjectHandle o) {
                       TransformOf(s, l).SetParent(o, false);
                   },
                   true},
        ChangeCase{"TheParentMovedToTheRoot",
                   [](Scene& s, ObjectHandle, ObjectHandle m, ObjectHandle, ObjectHandle) {
                       TransformOf(s, m).SetParent({}, false);
                   },
                   true}),
    testing_support::NameMember);

struct TurnCase {
    const char* name;
    Vec2 vector;
    // Only +0 or -0 fits here: the test uses the angle as its own sine and takes the cosine as 1.
    float degrees;
};

class NoTurnTest : public ::testing::TestWithParam<TurnCase> {};

// No angle at all (+0 or -0): the same products as any other angle with cos 1 and sin +-0, down to the
// sign of a zero.
TEST_P(NoTurnTest, GivesTheProductsOfCosOneAndSinZero) {
    const TurnCase& c = GetParam();
    const float s = c.degrees;  // sin(+-0) is +-0
    // Written out in full because handing back the input is not the same. For (-0, -4) and angle
    // +0, x is -0 * 1 - (-4 * 0) = -0 + 0 = +0, so the sign of the zero changes. For (-0, 4) it is
    // -0 - 0 = -0 and the sign stays.
    const Vec2 expected{c.vector.x * 1.0f - c.vector.y * s, c.vector.x * s + c.vector.y * 1.0f};
    const Vec2 turned = Rotated(c.vector, c.degrees);
    EXPECT_EQ(Bits(turned.x), Bits(expected.x));
    EXPECT_EQ(Bits(turned.y), Bits(expected.y));
}

// The last two cases do the same for y: -3 * 0 + -0 and 3 * -0 + -0 both give -0.
INSTANTIATE_TEST_SUITE_P(Vectors, NoTurnTest,
                         ::testing::Values(TurnCase{"Plain", {3, 4}, 0.0f},
                                           TurnCase{"NegativeZeroAngle", {3, -4}, -0.0f},
                                           TurnCase{"NegativeZeroXPositiveY", {-0.0f, 4}, 0.0f},
                                           TurnCase{"NegativeZeroXNegativeY", {-0.0f, -4}, 0.0f},
                                           TurnCase{"NegativeXNegativeZeroY", {-3, -0.0f}, 0.0f},
                                           TurnCase{"PositiveXNegativeZeroY", {3, -0.0f}, -0.0f}),
                         testing_support::NameMember);

}  // namespace
}  // namespace engine
