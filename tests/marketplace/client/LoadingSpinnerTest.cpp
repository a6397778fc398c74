// LoadingSpinner: eases towards half a turn by `speed` of the remaining angle per frame and snaps back
// to 0 within 1 degree of it; Extensions::Clear empties a node at the end of the frame.
#include "marketplace/client/LoadingSpinner.h"

#include "marketplace/client/Extensions.h"
#include "tests/marketplace/client/SceneFixture.h"

namespace Halvorn {
namespace {

TEST(LoadingSpinnerStep, EasesAndSnaps) {
    struct Case {
        float from;
        float speed;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.05f, 9.0f},                              // 5 % of 180, counter-clockwise
        {90.0f, 0.5f, 135.0f},   {178.0f, 0.5f, 179.0f},  // 1 degree left: not yet
        {179.0f, 0.05f, 0.0f},                            // within 1 degree: back to rest
        {-90.0f, 0.5f, -135.0f},                          // the short way round from the other side
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(LoadingSpinner::Step(c.from, c.speed), c.expected, 1e-4f) << c.from;
    }
}

using LoadingSpinnerTest = test::SceneFixture;

TEST_F(LoadingSpinnerTest, HalfTurnThenRestForever) {
    const auto handle = MakeObject("spinner");
    Object(handle).AddComponent<LoadingSpinner>();
    float previous = 0.0f;
    int snaps = 0;
    for (int frame = 0; frame < 400; ++frame) {
        Frames();
        const float angle = Object(handle).GetTransform().Rotation();
        ASSERT_GE(angle, 0.0f);
        ASSERT_LT(angle, 179.0f);
        if (angle < previous) {
            EXPECT_EQ(angle, 0.0f);
            ++snaps;
        }
        previous = angle;
    }
    EXPECT_GE(snaps, 3);
}

using ExtensionsTest = test::SceneFixture;

TEST_F(ExtensionsTest, ClearDestroysDirectChildrenAtTheEndOfTheFrame) {
    const auto node = MakeObject("list");
    const auto row1 = MakeObject("row1", node);
    const auto row2 = MakeObject("row2", node);
    const auto cell = MakeObject("cell", row2);
    engine::Transform& cleared = Extensions::Clear(Object(node).GetTransform());
    EXPECT_EQ(&cleared, &Object(node).GetTransform());
    EXPECT_TRUE(Scene().IsAlive(row1)) << "destruction waits for the end of the frame";
    Frames();
    EXPECT_FALSE(Scene().IsAlive(row1));
    EXPECT_FALSE(Scene().IsAlive(row2));
    EXPECT_FALSE(Scene().IsAlive(cell));
    EXPECT_TRUE(Scene().IsAlive(node));
    EXPECT_EQ(Object(node).GetTransform().ChildCount(), 0);
}

TEST_F(ExtensionsTest, ClearOnALeafChangesNothing) {
    const auto node = MakeObject("empty");
    EXPECT_EQ(&Extensions::Clear(Object(node).GetTransform()), &Object(node).GetTransform());
    Frames();
    EXPECT_TRUE(Scene().IsAlive(node));
}

}  // namespace
}  // namespace Halvorn
