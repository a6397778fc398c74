// Toggles: clicks flip them and notify; checkmarks follow; groups keep one on.
#include "engine/ui/Toggle.h"

#include "UiFixture.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

// Taps and direct calls change toggles, and the tests check the state, the checkmark object and
// the recorded notifications. The group test logs three tabs into one list, so it also fixes the
// order in which they report.
class ToggleTest : public UiFixture {};

TEST_F(ToggleTest, ClickFlipsAndNotifiesEachChange) {
    auto& toggle = MakeWidget<Toggle>("Sound", {0, 0});
    GameObject& mark = MakeObject("Check", {}, toggle.Handle());
    toggle.Checkmark = ObjectRef(*scene_, mark.Handle());
    std::vector<bool> seen;
    toggle.OnValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    Tap({0, 0});
    EXPECT_TRUE(toggle.IsOn);
    EXPECT_TRUE(mark.ActiveSelf());
    Tap({0, 0});
    EXPECT_FALSE(toggle.IsOn);
    EXPECT_FALSE(mark.ActiveSelf());
    toggle.SetIsOn(false);  // no change, no notification
    // This turns the toggle on silently, so the record stays at two entries, and the last tap, on
    // a disabled toggle, has to leave it on.
    toggle.SetIsOn(true, /*notify=*/false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    toggle.SetInteractable(false);
    Tap({0, 0});
    EXPECT_TRUE(toggle.IsOn);
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
    auto& group = MakeObject("Tabs").AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Centres at x -150, 0 and 150 with a width of 140 leave gaps of 10, so a tap hits one tab
        // only.
        Toggle& tab = MakeWidget<Toggle>("Tab" + std::to_string(i), {float(i * 150 - 150), -400}, {140, 60});
        tab.Group.Bind(ObjectRef(*scene_, group.Handle()));
        tab.OnValueChanged.AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(&tab);
    }
    Tap({-150, -400});
    Tap({150, -400});
    Tap({150, -400});  // the one that is on stays on
    EXPECT_FALSE(tabs[0]->IsOn);
    EXPECT_FALSE(tabs[1]->IsOn);
    EXPECT_TRUE(tabs[2]->IsOn);
    // No tab is on at first, so the first tap logs only "0+". The second turns the old tab off
    // before the new one reports on, and the third changes nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));

    // With this set, tapping the tab that is on may leave the whole group off.
    group.AllowSwitchOff = true;
    Tap({150, -400});
    EXPECT_FALSE(tabs[2]->IsOn);
}

}  // namespace
}  // namespace engine::testing
