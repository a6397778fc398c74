// Choice lists: opening, choosing an option, closing from outside, caption and value clamping.
#include "engine/ui/ChoiceList.h"

#include "UiFixture.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"

namespace engine::testing {
namespace {

class ChoiceListTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        list_ = &MakeWidget<ChoiceList>("Sort", {0, 300}, {300, 50});
        caption_ = &MakeObject("Caption", {0, 300}, list_->Handle()).AddComponent<TextLabel>();
        list_->Options = {"Newest", "Cheapest", "Ending soon"};
        list_->ItemHeight = 40;
        list_->OnValueChanged.AddListener([this](std::int32_t value) { values_.push_back(value); });
        Frame();
    }
    // The centre of option i of the open list (it hangs under the widget's bottom edge at y 275).
    static Vec2 Option(int i) { return {0.0f, 275.0f - 40.0f * (float(i) + 0.5f)}; }

    ChoiceList* list_ = nullptr;
    TextLabel* caption_ = nullptr;
    std::vector<std::int32_t> values_;
};

TEST_F(ChoiceListTest, ClickOpensAndChoosingAnOptionSetsTheValueAndCloses) {
    EXPECT_EQ(caption_->Text, "Newest");
    Tap({0, 300});
    ASSERT_TRUE(list_->IsOpen());
    Tap(Option(2));
    EXPECT_FALSE(list_->IsOpen());
    EXPECT_EQ(list_->Value, 2);
    EXPECT_EQ(caption_->Text, "Ending soon");
    EXPECT_EQ(values_, (std::vector<std::int32_t>{2}));
}

TEST_F(ChoiceListTest, PressOutsideTheOpenListClosesItWithoutChoosing) {
    Tap({0, 300});
    Tap({0, -400});
    EXPECT_FALSE(list_->IsOpen());
    EXPECT_EQ(list_->Value, 0);
    EXPECT_TRUE(values_.empty());
    Frame();  // the overlay objects are freed at the end of the frame
    Tap(Option(1));
    EXPECT_EQ(list_->Value, 0);
}

TEST_F(ChoiceListTest, OpenListCoversWidgetsUnderIt) {
    int clicks = 0;
    auto& below = MakeWidget<Button>("Below", Option(1), {300, 40});
    below.OnClick.AddListener([&clicks] { ++clicks; });
    Tap({0, 300});
    Tap(Option(1));
    EXPECT_EQ(list_->Value, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ChoiceListTest, ChoosingTheSameOptionDoesNotNotify) {
    Tap({0, 300});
    Tap(Option(0));
    EXPECT_TRUE(values_.empty());
}

TEST_F(ChoiceListTest, HidingTheWidgetClosesItsOpenList) {
    Tap({0, 300});
    list_->Object().SetActive(false);
    EXPECT_FALSE(list_->IsOpen());
    list_->Object().SetActive(true);
    Tap({0, 300});
    EXPECT_TRUE(list_->IsOpen());  // and the scene unloads with the list open at the end of the test
}

TEST_F(ChoiceListTest, ValueIsClampedToTheOptions) {
    list_->SetValue(10);
    EXPECT_EQ(list_->Value, 2);
    list_->SetValue(-4);
    EXPECT_EQ(list_->Value, 0);
    list_->SetOptions({});
    EXPECT_EQ(list_->Value, -1);
    EXPECT_EQ(caption_->Text, "");
    Tap({0, 300});
    EXPECT_FALSE(list_->IsOpen());  // nothing to choose from
}

}  // namespace
}  // namespace engine::testing
