// The sphere map on a small sheet: the layout's stretch and scale, picking,
// clicks and priorities, the fading hints and the priority badge's choice.

#include <gtest/gtest.h>

#include "SphereFixture.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "research/ResearchSphere.h"
#include "research/SphereMap.h"
#include "strategy/base/Player.h"

namespace {

class SphereMapTest : public SphereFixture {
 protected:
  void SetUp() override {
    SphereFixture::SetUp();
    mOldSize = UIScreenSize;
    UIScreenSize = {1280, 720};
    CPlayer::Get().mCounters.clear();
  }
  void TearDown() override {
    CPlayer::Get().mCounters.clear();
    SetHoveredSphere(-1);
    UIScreenSize = mOldSize;
    SphereFixture::TearDown();
  }
  // Spheres at sheet (0, 0), (10, 0) and (10, 4); Beta and Gamma need Alpha.
  void LoadThree() {
    Write({"0,Root,Resource,,,,-2,,,0,1", "1,Tube,Weapon,,Alpha,1,-1,,Root,100,", "2,Gear,Weapon,,Beta,1,-1,,Root,100,",
           "3,Coil,Weapon,,Gamma,1,-1,,Root,100,"},
          {"0,Alpha,Alpha,LAB,0,0,,,1,", "1,Beta,Beta,LAB,10,0,Alpha,,1,", "2,Gamma,Gamma,LAB,10,4,Alpha,,1,"});
    Load();
  }
  UIScreenSizeRecord mOldSize{};
  FakeBase mBase;
};

TEST_F(SphereMapTest, StretchAndScaleOfTheLayout) {
  LoadThree();
  struct Case {
    float width, stretch;
  };
  for (const Case c : {Case{500, 1.0f}, Case{600, 1.25f}, Case{700, 1.5f}, Case{900, 1.5f}}) {
    LayoutSphereMap(Vec2{0, 0}, Vec2{c.width, 10000});
    EXPECT_FLOAT_EQ(GetSphereMapState().mStretchX, c.stretch) << c.width;
  }
  // At width 500: the bounds run 0..353 across (10 x 30 + 53) and
  // -180-26.5..26.5 down (4 x -1.5 x 30 = -180), 233 high.
  LayoutSphereMap(Vec2{100, 20}, Vec2{500, 200});
  SphereMapState& m = GetSphereMapState();
  EXPECT_FLOAT_EQ(m.mScale, 200.0f / 233.0f);
  EXPECT_FLOAT_EQ(m.mOrigin.x, 350.0f);
  EXPECT_FLOAT_EQ(m.mOrigin.y, 120.0f);
  EXPECT_FLOAT_EQ(m.mCentre.x, 150.0f);
  EXPECT_FLOAT_EQ(m.mCentre.y, -90.0f);
  const Vec2 gamma = SphereMapToScreen(2);
  EXPECT_FLOAT_EQ(gamma.x, 350.0f + 150.0f * m.mScale);
  EXPECT_FLOAT_EQ(gamma.y, 120.0f - 90.0f * m.mScale);
  // Stretched by 1.5 the bounds are 503 wide. Room for a zoom of 3.98 is
  // cut to 80% of it; room for 2.2 is held at 2.
  LayoutSphereMap(Vec2{0, 0}, Vec2{2000, 4.5f * 233});
  EXPECT_FLOAT_EQ(m.mScale, 0.8f * 2000.0f / 503.0f);
  LayoutSphereMap(Vec2{0, 0}, Vec2{2000, 2.2f * 233});
  EXPECT_FLOAT_EQ(m.mScale, 2.0f);
}

TEST_F(SphereMapTest, PickingAndClicksSelectAndCyclePriorities) {
  LoadThree();
  LayoutSphereMap(Vec2{0, 0}, Vec2{500, 233});
  const float scale = GetSphereMapState().mScale;
  const Vec2 beta = SphereMapToScreen(1);
  PickSphere(Vec2{beta.x + 16 * scale, beta.y});
  EXPECT_EQ(GetHoveredSphere(), -1);
  PickSphere(Vec2{beta.x + 10 * scale, beta.y - 5 * scale});
  EXPECT_EQ(GetHoveredSphere(), 1);

  SphereMapClick(1, false);  // a press does nothing
  EXPECT_EQ(CPlayer::Get().Counter(0), 0);
  SphereMapClick(1, true);
  EXPECT_EQ(GetSelectedSphere(), 1);
  EXPECT_EQ(CPlayer::Get().Counter(0), 1);
  EXPECT_EQ(Sphere("Beta").mPriority, 2);
  // Beta waits for Alpha, and still cycles: Normal, High, Urgent, Paused.
  for (int expected : {3, 4, 0}) {
    SphereMapClick(4, true);
    EXPECT_EQ(Sphere("Beta").mPriority, expected);
  }
  EXPECT_EQ(CPlayer::Get().Counter(2), 3);
  // A complete sphere is set back to Normal.
  mBase.mFlags = uint64_t{1} << 15;
  Item("Tube").mResearched = true;
  ASSERT_EQ(ResearchSphere::GetState(0), ResearchSphere::kComplete);
  PickSphere(SphereMapToScreen(0));
  Sphere("Alpha").mPriority = 4;
  SphereMapClick(4, true);
  EXPECT_EQ(Sphere("Alpha").mPriority, 2);
  // Without a hovered sphere nothing happens.
  PickSphere(Vec2{-500, -500});
  SphereMapClick(4, true);
  EXPECT_EQ(CPlayer::Get().Counter(2), 4);
}

TEST_F(SphereMapTest, HintsFadeWithTheirOwnClicks) {
  const uint32_t blue = GetUIColour(3);
  EXPECT_EQ(FadeAlpha(0x80112233u, 0x30), 0x50112233u);
  EXPECT_EQ(FadeAlpha(0x80112233u, 0x300), 0x00112233u);
  for (int k = 0; k < 8; ++k) CPlayer::Get().BumpCounter(2);
  EXPECT_EQ(SpherePriorityHint(), MakeColourTag(0x00ffffffu) + MakeSmallIconTag(12) + "<#>" +
                                      MakeColourTag(blue & 0x00ffffffu) +
                                      " Right Click on Spheres to change Priority<#>");
  // The left-click hint keeps its alpha until its own clicks.
  EXPECT_EQ(SphereClickHint(), MakeColourTag(blue) + MakeSmallIconTag(434) + " Click to preview Research Spheres " +
                                   MakeSmallIconTag(434) + "<#>");
  for (int k = 0; k < 3; ++k) CPlayer::Get().BumpCounter(0);
  EXPECT_EQ(FadeAlphaByCounter(0xff000000u, 0), 0x9f000000u);
}

}  // namespace
