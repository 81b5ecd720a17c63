#include <cmath>

#include "events/EventCodes.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/tree/UIPanel.h"
#include "hud/MessageList.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "scavenging/ScavFixture.h"
#include "screens/ScavPage.h"
#include "screens/TextSources.h"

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

// The first child panel of an element on this skin, null for none.
UIPanel* SkinChild(UIRect& rect, const char* skin) {
  for (UIRect* child : rect.children)
    if (auto* panel = dynamic_cast<UIPanel*>(child); panel && panel->mSkinName && std::string(panel->mSkinName) == skin)
      return panel;
  return nullptr;
}

TEST_F(ScavPageTest, TheRightColumnIsFramedAndListsTheLocation) {
  UILayoutScav page;
  page.SetRect(0, 0, 1280, 720);
  page.Layout();
  // The info box's bright frame: its second colour the mean of white and
  // 0xff888888, holding the plain info panel; the description frame starts
  // from that mean.
  UIPanel* info = SkinChild(*page.mInfoBox, "CentreBright");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->mInsets.left, 15);
  EXPECT_EQ(info->mInsets.top, 53);
  EXPECT_EQ(info->mInsets.bottom, 8);
  EXPECT_EQ(info->mColour2, 0xFEC3C3C3u);
  UIPanel* plain = SkinChild(*info, "ResBk");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->mStyleBits, 67);
  EXPECT_FLOAT_EQ(plain->x, 24);
  EXPECT_FLOAT_EQ(plain->y, 59);
  EXPECT_FLOAT_EQ(plain->width, 268);
  EXPECT_FLOAT_EQ(plain->height, 205.5f);
  UIPanel* description = SkinChild(*page.mDescriptionBox, "CentreBright");
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->mInsets.bottom, 21);
  EXPECT_EQ(description->mColour1, 0xFEC3C3C3u);
  ASSERT_NE(SkinChild(*page.mColumnTop, "CentreMid"), nullptr);

  // The deadline panel on its skin, left of the right column (x2 = 965).
  auto* deadline = dynamic_cast<UIPanel*>(page.mDeadline);
  ASSERT_NE(deadline, nullptr);
  EXPECT_STREQ(deadline->mSkinName, "ResBk");
  EXPECT_EQ(deadline->mStyleBits, 67);
  EXPECT_TRUE(deadline->hitTestable);
  EXPECT_FLOAT_EQ(deadline->x, 965.0f - 200.1f - 16.0f);
  EXPECT_FLOAT_EQ(deadline->y, 182);
  EXPECT_FLOAT_EQ(page.mInfoBox->x, 965);

  // The description list reads the location text, then the loot found.
  EXPECT_EQ(page.mDescription->mSource, &GetScavSrc());
  EXPECT_EQ(page.mDescription->mInsets.left, 24);
  EXPECT_EQ(page.mDescription->mInsets.top, 8);
  EXPECT_EQ(page.mDescription->mInsets.right, 22);
  EXPECT_EQ(page.mDescription->mInsets.bottom, 27);
  RScav& s = Scav();
  s.mHeaderText = "Type:\tFACTORY";
  s.mCollectedText = "Scrap x4";
  EXPECT_EQ(GetScavSrc().Text(), "Type:\tFACTORY\n\nScrap x4");
  // A new bunker level marks the list for rebuilding.
  GetScavSrc().mRebuild = 0;
  s.mLevel = 77;
  page.Layout();
  EXPECT_EQ(GetScavSrc().mRebuild, 1);
}

TEST_F(ScavPageTest, ChanceBarsAreCutAsThreeSlices) {
  // An 80 x 22 bar: ends 8.8 px wide on the icon's outer 40 %, the middle
  // stretched over the icon's middle fifth.
  struct Row {
    float from, to;
    std::vector<ScavBarSlice> slices;
  };
  const Row rows[] = {
      {0.0f, 1.0f, {{0, 8.8f, 0, 0.4f}, {8.8f, 71.2f, 0.4f, 0.6f}, {71.2f, 80, 0.6f, 1}}},
      {0.0f, 0.5f, {{0, 8.8f, 0, 0.4f}, {8.8f, 40, 0.4f, 0.5f}}},
      {0.0f, 0.05f, {{0, 4, 0, 4.0f / 8.8f * 0.4f}}},
      {0.95f, 1.0f, {{76, 80, 0.6f + 4.8f / 8.8f * 0.4f, 1}}},
      {0.5f, 0.5f, {}},
      {0.7f, 0.2f, {}},
  };
  for (const Row& r : rows) {
    std::vector<ScavBarSlice> out;
    ScavBarSlices({80, 22}, r.from, r.to, out);
    ASSERT_EQ(out.size(), r.slices.size()) << r.from << ".." << r.to;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i].x0, r.slices[i].x0, 1e-4f) << r.from << ".." << r.to << " piece " << i;
      EXPECT_NEAR(out[i].x1, r.slices[i].x1, 1e-4f) << r.from << ".." << r.to << " piece " << i;
      EXPECT_NEAR(out[i].u0, r.slices[i].u0, 1e-4f) << r.from << ".." << r.to << " piece " << i;
      EXPECT_NEAR(out[i].u1, r.slices[i].u1, 1e-4f) << r.from << ".." << r.to << " piece " << i;
    }
  }
  std::vector<ScavBarSlice> out;
  ScavBarSlices({80, 22}, std::nanf(""), 1.0f, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(ScavPageTest, LogLinesEaseInByTheirTimers) {
  // A line just added is hidden, half way at a quarter second, whole from
  // half a second; the result of an attempt (added at 0.5) shows whole at once.
  struct Row {
    float timer, shown;
  };
  for (const Row& r : {Row{0.0f, 0.0f}, Row{0.25f, 0.5f}, Row{0.5f, 1.0f}, Row{3.0f, 1.0f}, Row{-1.0f, 0.0f},
                       Row{std::nanf(""), 0.0f}})
    EXPECT_FLOAT_EQ(MessageLineShown(r.timer), r.shown) << r.timer;
}

}  // namespace
}  // namespace scavtest
