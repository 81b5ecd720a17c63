#include <cmath>

#include "events/EventCodes.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "scavenging/ScavFixture.h"
#include "screens/ScavPage.h"

namespace scavtest {
namespace {

class ScavPageTest : public ScavTest {
 protected:
  void SetUp() override {
    ScavTest::SetUp();
    StartHandMade();
  }
};

TEST_F(ScavPageTest, DeadlinesInHoursAndMinutes) {
  struct Row {
    float minutes;
    const char* text;
  };
  for (const Row& r : {Row{75.9f, "1 hour : 15 min"}, Row{59.0f, "0 hours : 59 min"}, Row{700.0f, "9 hours : 40 min"},
                       Row{120.0f, "2 hours : 00 min"}, Row{-5.0f, "0 hours : 00 min"},
                       Row{1e30f, "9 hours : 40 min"}}) {
    EXPECT_EQ(FormatHoursMinutes(r.minutes), r.text) << r.minutes;
  }
  EXPECT_EQ(FormatHoursMinutes(std::nanf("")), "0 hours : 00 min");
}

TEST_F(ScavPageTest, TheActionButtonFollowsTheExpedition) {
  RScav& s = Scav();
  s.mActionableNodes = 3;
  struct Row {
    bool exiting, autoOn, allowed;
    const char* label;
    int32_t code;
  };
  for (const Row& r : {Row{false, false, true, "Auto-Complete", SCAV_AUTO},
                       Row{false, false, false, "Abandon Site", SCAV_EXIT},
                       Row{false, true, true, "Abandon Site", SCAV_EXIT}, Row{true, false, true, "Skip", SCAV_EXIT}}) {
    s.mExitRequested = r.exiting;
    s.mAuto = r.autoOn;
    const ScavActionState a = ScavActionButton(s, r.allowed);
    EXPECT_EQ(a.label, r.label);
    EXPECT_EQ(a.code, r.code);
    EXPECT_FALSE(a.highlighted);
  }
  s.mExitRequested = s.mAuto = false;
  s.mActionableNodes = 0;
  const ScavActionState done = ScavActionButton(s, true);
  EXPECT_EQ(done.label, MakeIconTag(364) + " Return to Base");
  EXPECT_EQ(done.code, SCAV_EXIT);
  EXPECT_TRUE(done.highlighted);
}

TEST_F(ScavPageTest, TheMapShakesOnlyInTheLastHour) {
  EXPECT_FLOAT_EQ(ScavShakeStrength(200.0f), 0.0f);
  EXPECT_FLOAT_EQ(ScavShakeStrength(60.0f), 0.0f);
  EXPECT_FLOAT_EQ(ScavShakeStrength(30.0f), 2.0f);
  EXPECT_FLOAT_EQ(ScavShakeStrength(0.0f), 8.0f);
  EXPECT_FLOAT_EQ(ScavShakeStrength(-10.0f), 8.0f);
}

TEST_F(ScavPageTest, MethodButtonsColourByUseAndCharges) {
  RScav& s = Scav();
  ScavNode* lock = AddNode(SN_OBSTACLE, SN_KNOWN);
  lock->obstacleKind = 1;
  ScavOption pick, drills;
  ASSERT_TRUE(s.GetOption(0, pick, lock));
  ASSERT_TRUE(s.GetOption(2, drills, lock));
  // Lockpick needs no tool: usable, the chosen method, its bar shown.
  ScavButtonLook look = ScavMethodLook(s, pick, true, false);
  EXPECT_EQ(look.colour, GetUIColour(5));
  EXPECT_TRUE(look.chanceBar);
  EXPECT_EQ(ScavMethodLook(s, pick, false, false).colour, GetUIColour(4));
  // Drills without a charge: palette 9 and no chance bar.
  look = ScavMethodLook(s, drills, false, false);
  EXPECT_EQ(look.colour, GetUIColour(9));
  EXPECT_FALSE(look.chanceBar);
  // On a room the Drills slot is valid but not enabled: palette 3, half seen.
  ScavOption roomDrills;
  ASSERT_TRUE(s.GetOption(2, roomDrills, s.mNodes[0].get()));
  EXPECT_EQ(ScavMethodLook(s, roomDrills, false, false).colour, GetUIColour(3) & 0x88ffffffu);
  EXPECT_EQ(ScavMethodLook(s, roomDrills, false, true).colour, GetUIColour(3));
  ScavOption none;
  EXPECT_FALSE(s.GetOption(0, none, AddNode(SN_CORRIDOR, SN_EXPLORED))) << "a corridor has no default method";
}

}  // namespace
}  // namespace scavtest
