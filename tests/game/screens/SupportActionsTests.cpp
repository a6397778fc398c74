// The HUD's support actions in a mission: the shield and the air-support wingman (a 5 s active period,
// then a recharge of at least 25 s before the next press counts), the warning banners and the repair
// animation, all on real time.
#include "engine/render/Image.h"
#include "tests/game/screens/ScreenFlowFixture.h"
#include "tests/support/CaseName.h"

namespace game::testing {
namespace {

// Runs the same timing checks on two HUD buttons, with each case naming the handler to press, the
// gauge to read and the object that shows the effect. The fixture enters a mission first; tests
// then press, let time pass with StepSeconds and read the scene. Further tests cover the wingman
// apart from the shield, two overlapping banners and the repair animation. Times in a test add up
// from its first press, so changing one step shifts all later checks.
struct SupportCase {
    const char* name;
    const char* handler;
    const char* gauge;
    const char* effect;  // the current plane's (plane 0) shield effect or wingman
    bool shield;
};

class SupportAction : public ScreenFlow, public ::testing::WithParamInterface<SupportCase> {
  protected:
    // The base SetUp must come first, since the handler can only be invoked once the scene is
    // loaded. The start button then begins a mission with plane 0.
    void SetUp() override {
        ScreenFlow::SetUp();
        Invoke("HomeStartButtonClick");
    }
    float Gauge() { return Object(GetParam().gauge).GetComponent<engine::Image>()->FillAmount; }
    // For the shield, each reading also checks that the game's flag agrees with the visible
    // effect. The mismatch is not fatal, so the test goes on.
    bool On() {
        const bool shown = Active(GetParam().effect);
        if (GetParam().shield) {
            EXPECT_EQ(GameManager::isPlayerShield, shown);
        }
        return shown;
    }
    void Press() { Invoke(GetParam().handler); }
};

TEST_P(SupportAction, RunsFiveSecondsOnceThenRechargesForAtLeastTwentyFiveBeforeTheNextPress) {
    Press();
    EXPECT_TRUE(On());
    EXPECT_EQ(Gauge(), 1);
    StepSeconds(3);
    Press();  // while active: ignored, and the active period is not restarted
    // Now 3 + 2.1 = 5.1 s after the first press. Had the second press restarted the period, the
    // effect would last until 8 s and still be on.
    StepSeconds(2.1);
    EXPECT_FALSE(On());
    EXPECT_GT(Gauge(), 0.9f);

    // Waits 18.9 s, up to 24 s in all. The press that follows must have no effect, because the
    // gauge is still above 0.
    StepSeconds(24 - 5.1);  // 24 s after the first press the gauge has not reached 0
    EXPECT_GT(Gauge(), 0);
    Press();
    EXPECT_FALSE(On());
    StepSeconds(29.5 - 24);
    EXPECT_GT(Gauge(), 0) << "ready no earlier than about 30 s after the first press";

    // Reaches 39.5 s, well past the end of the recharge, and the gauge must stop at exactly 0
    // instead of going below it.
    StepSeconds(10);
    EXPECT_EQ(Gauge(), 0);
    Press();
    EXPECT_TRUE(On()) << "ready again once the gauge reads 0";
    EXPECT_EQ(Gauge(), 1);
}

TEST_P(SupportAction, ActivePeriodIsNotExtendedByAPause) {
    Press();
    Invoke("PauseBtnClick");
    // The whole 5.1 s pass while paused and the effect still ends, so the period counts paused
    // time as well.
    StepSeconds(5.1);
    EXPECT_FALSE(On());
}

INSTANTIATE_TEST_SUITE_P(Buttons, SupportAction,
                         ::testing::Values(SupportCase{"Shield", "ShieldObjOnOff", "UI/Hud/ShieldGauge",
                                                       "UI/Hud/Shield0", true},
                                           SupportCase{"AirSupport", "AirSupportObjOnOff", "UI/Hud/AirGauge",
                                                       "UI/Hud/Wingman0", false}),
                         testing_support::NameMember);

TEST_F(ScreenFlow, AirSupportLeavesTheShieldFlagAlone) {
    Invoke("HomeStartButtonClick");
    Invoke("AirSupportObjOnOff");
    EXPECT_TRUE(Active("UI/Hud/Wingman0"));
    EXPECT_FALSE(Active("UI/Hud/Wingman1")) << "only the current plane's wingman";
    EXPECT_FALSE(GameManager::isPlayerShield);
}

TEST_F(ScreenFlow, TwoBannersOneSecondApartTheSecondGoesOneSecondAfterItCame) {
    Ui().TemperObjOnOff(0);
    StepSeconds(1);
    // At 1 s the second banner replaces the first at once, although the first has had only half of
    // its 2 s.
    Ui().TemperObjOnOff(1);
    EXPECT_FALSE(Active("UI/Banners/Banner0"));
    EXPECT_TRUE(Active("UI/Banners/Banner1"));
    StepSeconds(0.9);
    EXPECT_TRUE(Active("UI/Banners/Banner1"));
    // This is 2.1 s after the first banner and only 1.1 s after the second; at 1.9 s the second
    // was still showing.
    StepSeconds(0.2);
    EXPECT_FALSE(Active("UI/Banners/Banner1")) << "the first banner's 2 s hid it";
}

TEST_F(ScreenFlow, RepairAnimationFillsTheGaugeAndCyclesTheLabelEveryTwoSeconds) {
    engine::TextLabel* label = Object("UI/RepairLabel").GetComponent<engine::TextLabel>();
    engine::Image* gauge = Object("UI/RepairFill").GetComponent<engine::Image>();
    label->SetText("Repairing");
    // A value other than 0, so that the reset to an empty gauge can be seen.
    gauge->SetFillAmount(0.7f);
    // No step lies between this call and the check, so the task must run up to its first wait
    // immediately.
    Ui().StartTask(Ui().RepairingPlan());
    EXPECT_EQ(gauge->FillAmount, 0) << "starts from an empty gauge";
    std::vector<std::string> labels;
    // 100 ticks of 0.1 s make 10 s, one full run of the gauge. labels[i] holds the text after tick
    // i + 1, so index 0 is already past the first change.
    for (int tick = 0; tick < 100; ++tick) {
        StepSeconds(0.1);
        labels.push_back(label->Text);
    }
    EXPECT_EQ(labels[0], "Repairing.");
    EXPECT_EQ(labels[5], "Repairing..");
    EXPECT_EQ(labels[10], "Repairing...");
    // Four texts of five ticks each make the period of 20 ticks, or 2 s; the fourth drops the dots
    // and the cycle begins again.
    EXPECT_EQ(labels[15], "Repairing");
    EXPECT_EQ(labels[20], labels[0]) << "a period of 20 ticks";
    EXPECT_EQ(labels[4], labels[0]) << "the label moves every 5th tick";
    EXPECT_NEAR(gauge->FillAmount, 1.0f, 1e-4f);
    EXPECT_FALSE(label->Text.empty()) << "one run ends just below a full gauge and keeps its label";
}

}  // namespace
}  // namespace game::testing
