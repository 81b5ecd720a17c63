// The HUD bars' fades, the marker sizes, the display anchor, the sky band's
// switches and the enemy base's model slot.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/view/ArenaScene.h"
#include "battle/view/BattleOverlays.h"

namespace {

using BattleOverlays::FadeInputs;
using BattleOverlays::HudFades;

TEST(HudFadesTest, EachBarSlidesAtTwoASecondTowardWhatItsRuleSays) {
  HudFades f;
  FadeInputs in;
  in.showHud = true;
  in.flag11 = true;
  BattleOverlays::StepHudFades(f, 0.1f, in);
  EXPECT_NEAR(f.a, 0.8f, 1e-6f);
  EXPECT_NEAR(f.b, 0.8f, 1e-6f);
  EXPECT_NEAR(f.c, 0.8f, 1e-6f);
  EXPECT_NEAR(f.a2, 0.64f, 1e-6f);
  // Without the HUD switch: A hides; B shows for a pointer above y 74, C for
  // one below the screen height - 74 with flag 11.
  struct Case {
    float pointerY;
    bool tutorial, flag11;
    float b, c;
  };
  const Case cases[] = {{40, false, true, 0.6f, 1.0f},   {40, true, true, 1.0f, 1.0f},
                        {700, false, true, 1.0f, 0.6f},  {700, false, false, 1.0f, 1.0f},
                        {360, false, true, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    HudFades g;
    g.b = g.c = 0.8f;
    FadeInputs k;
    k.pointerY = c.pointerY;
    k.screenHeight = 720;
    k.tutorialHoldsTop = c.tutorial;
    k.flag11 = c.flag11;
    BattleOverlays::StepHudFades(g, 0.1f, k);
    EXPECT_NEAR(g.a, 1.0f, 1e-6f);
    EXPECT_NEAR(g.b, c.b, 1e-6f) << c.pointerY;
    EXPECT_NEAR(g.c, c.c, 1e-6f) << c.pointerY;
  }
  HudFades h;
  in.showHud = true;
  BattleOverlays::StepHudFades(h, 5.0f, in);  // clamped, never below 0
  EXPECT_EQ(h.a, 0.0f);
}

TEST(MarkersTest, TheMarkerGrowsWithFlightAttackersBodyFocusAndHover) {
  EXPECT_FLOAT_EQ(BattleOverlays::MarkerSize(false, false, false, false, false), 3.0f);
  EXPECT_FLOAT_EQ(BattleOverlays::MarkerSize(true, false, false, false, false), 4.0f);
  EXPECT_FLOAT_EQ(BattleOverlays::MarkerSize(false, true, false, false, false), 4.0f);
  EXPECT_FLOAT_EQ(BattleOverlays::MarkerSize(false, false, true, false, false), 5.0f);
  EXPECT_FLOAT_EQ(BattleOverlays::MarkerSize(true, true, true, true, true), 8.5f);
}

TEST(MarkersTest, TheDisplayAnchorSnapsWhenUnsetOrFarAndClosesOtherwise) {
  Vec3 anchor(-1001.0f, 0.0f, 0.0f);
  BattleOverlays::FollowAnchor(anchor, Vec3(10, 10, 1), false, 0.016f);
  EXPECT_FLOAT_EQ(anchor.x, 10.0f);
  EXPECT_FLOAT_EQ(anchor.z, 1.5f);
  // 1 unit behind: it moves by dt x (5 x 1 + 0.1) = 0.51 over 0.1 s.
  anchor = Vec3(9.0f, 10.0f, 1.5f);
  BattleOverlays::FollowAnchor(anchor, Vec3(10, 10, 1), false, 0.1f);
  EXPECT_NEAR(anchor.x, 9.51f, 1e-5f);
  // More than 2 units behind: it jumps.
  anchor = Vec3(7.0f, 10.0f, 1.5f);
  BattleOverlays::FollowAnchor(anchor, Vec3(10, 10, 1), false, 0.1f);
  EXPECT_FLOAT_EQ(anchor.x, 10.0f);
  // A long frame never carries it past the target.
  anchor = Vec3(9.0f, 10.0f, 1.5f);
  BattleOverlays::FollowAnchor(anchor, Vec3(10, 10, 1), false, 10.0f);
  EXPECT_FLOAT_EQ(anchor.x, 10.0f);
  // Enemies take the point itself.
  anchor = Vec3(9.5f, 10.0f, 1.0f);
  BattleOverlays::FollowAnchor(anchor, Vec3(10, 10, 1), true, 0.1f);
  EXPECT_FLOAT_EQ(anchor.z, 1.0f);
  EXPECT_FLOAT_EQ(anchor.x, 10.0f);
}

TEST(ArenaSceneTest, TheSkyBandFollowsTheIslandAndAStormForcesItInTheOpenField) {
  GenCtx ctx;
  ctx.CloudBall = true;
  struct Case {
    bool island, surround, openField;
    float storm;
    bool seaBand, bandOn;
    float strength;
  };
  const Case cases[] = {
      {true, false, false, 0.0f, true, true, 1.0f},   {true, true, false, 0.0f, false, true, 1.0f},
      {false, false, false, 0.5f, false, false, 1.0f},  // a storm only counts in the open field
      {true, false, true, 0.001f, true, true, 1.0f},   // exactly 0.001 keeps the map's own switches
      {false, false, true, 0.5f, false, true, 0.5f},
  };
  for (const Case& c : cases) {
    ctx.Island = c.island;
    ctx.SurroundWater = c.surround;
    const ArenaScene::BandSwitches s = ArenaScene::SceneSwitches(ctx, c.openField, c.storm);
    EXPECT_EQ(s.seaBand, c.seaBand) << c.island << c.surround << c.storm;
    EXPECT_EQ(s.bandOn, c.bandOn) << c.island << c.surround << c.storm;
    EXPECT_FLOAT_EQ(s.strength, c.strength);
    EXPECT_TRUE(s.cloudBall);
  }
  ctx.Structure = 2;
  EXPECT_EQ(ArenaScene::EnemyBaseSlot(ctx), 43);
}

TEST(ArenaSceneTest, TheSkyHidesBehindScreen35AndBehindScreen36OfTheLiveArena) {
  const struct {
    int screen, arena;
    bool shown;
  } cases[] = {{-1, 0, true}, {35, 0, false}, {35, 1, false}, {36, 0, false}, {36, 1, true}, {40, 0, true}};
  for (const auto& c : cases) EXPECT_EQ(ArenaScene::SkyShown(c.screen, c.arena), c.shown) << c.screen << " " << c.arena;
}

TEST(ArenaSceneTest, TheLandersTrailsWidenWithTheShipTierAndTheCedar) {
  const struct {
    bool cedar;
    int tier;
    float width;
  } cases[] = {{true, 0, 3.0f}, {true, 3, 3.0f}, {false, 3, 2.0f}, {false, 2, 1.0f}, {false, 1, 1.0f}, {false, 0, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ArenaScene::TrailWidth(c.cedar, c.tier), c.width) << c.cedar << c.tier;
}

}  // namespace
