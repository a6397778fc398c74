// Scroll views with a vertical layout of rows: dragging and wheel scrolling within the content, the
// normalised position and its notifications reaching the end, clipping of rows outside the viewport.
#include "engine/ui/ScrollView.h"

#include "HeadlessDisplay.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayout.h"

namespace engine::testing {
namespace {

class ScrollViewTest : public UiFixture {
  protected:
    // A 400x300 viewport centred at world (0, 0) over `rows` rows of 50 with 10 between them.
    void Build(int rows) {
        view_ = &MakeWidget<ScrollView>("List", {0, 0}, {400, 300});
        GameObject& content = MakeObject("Content", {}, view_->Handle());
        layout_ = &content.AddComponent<VerticalLayout>();
        layout_->Spacing = 10;
        view_->Content = ObjectRef(*scene_, content.Handle());
        for (int i = 0; i < rows; ++i) {
            rows_.push_back(&MakeWidget<Button>("Row" + std::to_string(i), {}, {380, 50}, content.Handle()));
        }
        view_->OnValueChanged.AddListener([this](float position) { positions_.push_back(position); });
        Frame();
    }
    void Drag(Vec2 from, Vec2 to) {
        Down(from);
        Move(from + (to - from) * 0.5f);
        Move(to);
        Up(to);
    }

    ScrollView* view_ = nullptr;
    VerticalLayout* layout_ = nullptr;
    std::vector<Button*> rows_;
    std::vector<float> positions_;
};

TEST_F(ScrollViewTest, RowsStackFromTheTopOfTheViewport) {
    Build(3);
    EXPECT_EQ(rows_[0]->GetTransform().Position(), (Vec2{0, 150 - 25}));
    EXPECT_EQ(rows_[1]->GetTransform().Position(), (Vec2{0, 150 - 85}));
    EXPECT_EQ(rows_[2]->GetTransform().Position(), (Vec2{0, 150 - 145}));
    EXPECT_FLOAT_EQ(layout_->Arrange(), 170.0f);
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    Build(3);
    Drag({0, -100}, {0, 100});
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(view_->VerticalNormalizedPosition(), 1.0f);
    EXPECT_TRUE(positions_.empty());
}

TEST_F(ScrollViewTest, DraggingUpScrollsDownToTheEndAndReportsThePosition) {
    Build(10);  // content 590 high: 290 to scroll
    Drag({0, -100}, {0, 0});
    EXPECT_NEAR(view_->ScrollOffset(), 100.0f, 0.01f);
    ASSERT_FALSE(positions_.empty());
    EXPECT_LT(positions_.front(), 1.0f);  // any move away from the top is reported
    Drag({0, -100}, {0, 140});
    Drag({0, -100}, {0, 140});
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 290.0f);  // clamped at the end
    EXPECT_FLOAT_EQ(positions_.back(), 0.0f);
    for (std::size_t i = 1; i < positions_.size(); ++i) {
        EXPECT_LE(positions_[i], positions_[i - 1]);
    }
    // The last row is now at the viewport's bottom.
    EXPECT_NEAR(rows_[9]->GetTransform().Position().y, -150.0f + 25.0f, 0.01f);
}

TEST_F(ScrollViewTest, WheelScrollsAndPositionCanBeSet) {
    Build(10);
    Wheel({0, 0}, -2.0f);  // toward the user: down
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 120.0f);
    Wheel({0, 0}, 5.0f);
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 0.0f);
    Wheel({0, 400}, -2.0f);  // not over the view
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 0.0f);
    view_->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 145.0f);
}

TEST_F(ScrollViewTest, RowsAddedLaterGrowTheContent) {
    Build(3);
    for (int i = 3; i < 8; ++i) {
        MakeWidget<Button>("Row" + std::to_string(i), {}, {380, 50}, view_->Content->Handle());
        Frame();
    }
    view_->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(view_->ScrollOffset(), 470.0f - 300.0f);
}

// Rows made while the list is hidden are stacked the moment it shows, not a frame later: a tap in that
// frame would reach whichever row was made last, all of them lying on one another.
TEST_F(ScrollViewTest, RowsMadeWhileHiddenAreStackedWhenTheListShows) {
    Build(0);
    view_->Object().SetActive(false);
    for (int i = 0; i < 3; ++i) {
        rows_.push_back(
            &MakeWidget<Button>("Row" + std::to_string(i), {}, {380, 50}, view_->Content->Handle()));
    }
    Frame();
    view_->Object().SetActive(true);
    EXPECT_EQ(rows_[0]->GetTransform().Position(), (Vec2{0, 150 - 25}));
    EXPECT_EQ(rows_[2]->GetTransform().Position(), (Vec2{0, 150 - 145}));
    int clicks = 0;
    rows_[0]->OnClick.AddListener([&clicks] { ++clicks; });
    Tap({0, 150 - 25});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreNotHit) {
    Build(10);
    int clicks = 0;
    rows_[6]->OnClick.AddListener([&clicks] { ++clicks; });
    const Vec2 hidden = rows_[6]->GetTransform().Position();  // below the viewport
    ASSERT_LT(hidden.y, -150.0f);
    Tap(hidden);
    EXPECT_EQ(clicks, 0);
    view_->SetVerticalNormalizedPosition(0.0f);
    Tap(rows_[6]->GetTransform().Position());
    EXPECT_EQ(clicks, 1);
}

class ScrollViewDrawTest : public HeadlessDisplay {};

TEST_F(ScrollViewDrawTest, RowsAreDrawnOnlyInsideTheViewport) {
    GameObject& viewObject = MakeObject("List");
    auto& viewport = viewObject.AddComponent<Image>();
    viewport.Size = {200, 100};
    viewport.Color = {0, 0, 1, 1};
    auto& view = viewObject.AddComponent<ScrollView>();
    GameObject& content = MakeObject("Content", {}, viewObject.Handle());
    content.AddComponent<VerticalLayout>();
    view.Content = ObjectRef(*scene_, content.Handle());
    for (int i = 0; i < 4; ++i) {
        auto& row = MakeObject("Row", {}, content.Handle()).AddComponent<Image>();
        row.Size = {180, 40};
        row.Color = {1, 0, 0, 1};
    }
    engine_.Step(1.0 / 60.0);
    const CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(270, 480 - 30), {255, 0, 0, 255}));  // first row, inside
    EXPECT_TRUE(Near(canvas.At(270, 480 + 45), {255, 0, 0, 255}));  // third row, cut at the edge
    EXPECT_TRUE(Near(canvas.At(270, 480 + 60), {0, 0, 0, 255}));    // third row past the edge
    EXPECT_TRUE(Near(canvas.At(270, 480 + 90), {0, 0, 0, 255}));    // fourth row, hidden
}

}  // namespace
}  // namespace engine::testing
