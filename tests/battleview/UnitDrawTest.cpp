// The numbers of the unit drawing: the model scale, the wobble and death
// settings of the skinned techniques, the recoil and idle sway, the head
// point, the blob shadow's fade and the ground atlas cells.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/view/UnitBadges.h"
#include "battle/view/UnitDraw.h"
#include "battle/view/UnitMarks.h"
#include "battle/view/UnitStatusIcon.h"
#include "models/rig/Rig.h"

TEST(UnitDraw, ScaleByClassAndKindBits) {
  struct Row {
    int cls;
    uint32_t kind;
    float scale;
  };
  for (Row r : {Row{5, AMK_WALK, 0.6f}, Row{1, AMK_FLY, 1.8f}, Row{34, AMK_TURRET, 0.9f}, Row{5, 0x101u, 3.0f},
                Row{1, 0x102u, 13.5f}})
    EXPECT_NEAR(ActorScale(r.cls, r.kind), r.scale, 1e-5f) << r.cls << " " << r.kind;
}

// Classes 0 and 1 wobble, a living class-0 unit in brain state 5 twice as
// much; a dead unit tips over within 2 s, the blood spreading in its first
// quarter and the body burning away after, in place of any wobble.
TEST(UnitDraw, WobbleAndDeathSettings) {
  struct Row {
    const char* name;
    int cls;
    bool alive;
    int state;
    float deathClock;
    const char* technique;
    float fade[4];
    float tipOver;
  };
  const Row rows[] = {
      {"class 0", 0, true, 3, 0, "Skinning20Wobble", {0.1f, 16, 2, 1}, 0},
      {"class 0 sprinting", 0, true, 5, 0, "Skinning20Wobble", {0.2f, 16, 2, 1}, 0},
      {"class 1", 1, true, 5, 0, "Skinning20Wobble", {0.4f, -6, 1, 0}, 0},
      {"falling", 5, false, 0, 0.2f, "Skinning20DeathIn", {0.62f, 0.1f, 0, 1}, 0.0785398f},
      {"class 0 falling", 0, false, 5, 0.2f, "Skinning20DeathIn", {0.62f, 0.1f, 0, 1}, 0.0785398f},
      {"burning away", 5, false, 0, 1.0f, "Skinning20Death", {0.3f, 0.1f, 0, 1}, 0.3926991f},
      {"gone", 5, false, 0, 3.0f, "Skinning20Death", {1.1f, 0.1f, 0, 1}, 0.7853982f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const SkinLook look = ActorSkinLook(r.cls, r.alive, r.state, r.deathClock, 2.0);
    ASSERT_NE(look.technique, nullptr);
    EXPECT_EQ(std::string(look.technique), r.technique);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(look.fade[i], r.fade[i], 1e-4f) << i;
    EXPECT_NEAR(look.tipOver, r.tipOver, 1e-5f);
    EXPECT_EQ(look.gore, !r.alive);
  }
  const SkinLook plain = ActorSkinLook(5, true, 5, 0, 2.0);
  EXPECT_EQ(plain.technique, nullptr);
  EXPECT_FALSE(plain.gore);
}

// k(1) = 0 at the shot, k(0) = -0.024 at rest; the idle sway on top.
TEST(UnitDraw, RecoilKickAndSwayAtTheirEnds) {
  EXPECT_NEAR(RecoilKick(1.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(RecoilKick(0.0f), -0.024f, 1e-6f);
  EXPECT_NEAR(RecoilKick(0.5f), -0.648f, 1e-4f);
  struct Row {
    const char* name;
    int cls;
    float fireTimer, shotValue, side, amount, idle;
    float horizontal, vertical;
  };
  const Row rows[] = {
      {"at rest, two-gun kick to the left", 5, 0, 0.25f, 4, 1, 0, -0.096f, -1.024f},
      {"at the shot", 5, 0.25f, 0.25f, 1, 0.5f, 0.5f, 0.6470925f, -1.9502561f},
      {"class 25 never kicks", 25, 0.25f, 0.25f, 1, 0.5f, 0, -0.024f, -1.012f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const SwayTurn s = SwayInputs(r.cls, r.fireTimer, r.shotValue, r.side, r.amount, r.idle);
    EXPECT_NEAR(s.horizontal, r.horizontal, 1e-4f);
    EXPECT_NEAR(s.vertical, r.vertical, 1e-4f);
  }
}

TEST(UnitDraw, HeadPointFromPaletteMatrixNine) {
  Rig rig;
  rig.palette.assign(12, xm::Identity());
  rig.palette[9] = xm::Translation(1, 2, 3);
  rig.palette[4] = xm::Scaling(2, 2, 2);
  const xm::Matrix world = xm::Translation(10, 0, 0);
  xm::Matrix h = HeadPointMatrix(rig, world);
  EXPECT_NEAR(h(3, 0), 11.0f, 1e-4f);
  EXPECT_NEAR(h(3, 1), 2.5302f, 1e-4f);
  EXPECT_NEAR(h(3, 2), 6.4871f, 1e-4f);
  // Index 9 modulo a palette of five is matrix 4.
  rig.palette.resize(5);
  h = HeadPointMatrix(rig, world);
  EXPECT_NEAR(h(3, 0), 10.0f, 1e-4f);
  EXPECT_NEAR(h(3, 1), 1.0604f, 1e-4f);
  EXPECT_NEAR(h(3, 2), 6.9742f, 1e-4f);
  EXPECT_NEAR(h(0, 0), 2.0f, 1e-5f);
}

// The shadow is 143 while alive, fades out between 4 and 8 s after death,
// and is halved in arena 1; turret classes cast the large one.
TEST(UnitDraw, BlobShadowFadeAndSize) {
  struct Row {
    float deathClock;
    bool arenaOne;
    int alpha;
  };
  for (Row r : {Row{0, false, 143}, Row{4, false, 143}, Row{6, false, 71}, Row{7.9f, false, 3}, Row{8, false, 0},
                Row{30, false, 0}, Row{0, true, 71}, Row{6, true, 35}})
    EXPECT_EQ(BlobShadowAlpha(r.deathClock, r.arenaOne), r.alpha) << r.deathClock << " " << r.arenaOne;
  EXPECT_FLOAT_EQ(BlobShadowSize(CF_TURRET | CF_LARGE), 7.0f);
  EXPECT_FLOAT_EQ(BlobShadowSize(CF_WALK | CF_LARGE), 3.0f);
}

TEST(UnitDraw, GroundAtlasCells) {
  const AtlasUV ring = GroundAtlasCellUV(kFocusRingCell);
  EXPECT_FLOAT_EQ(ring.u0, 65.0f / 1024);
  EXPECT_FLOAT_EQ(ring.u1, 127.0f / 1024);
  EXPECT_FLOAT_EQ(ring.v0, 257.0f / 1024);
  EXPECT_FLOAT_EQ(ring.v1, 319.0f / 1024);
  const AtlasUV shadow = GroundAtlasCellUV(kBlobShadowCell);
  EXPECT_FLOAT_EQ(shadow.u0, 385.0f / 1024);
  EXPECT_FLOAT_EQ(shadow.u1, 447.0f / 1024);
  const AtlasUV upper = AtlasCellUVUpperRow(2);
  EXPECT_FLOAT_EQ(upper.u0, 130.0f / 1024);
  EXPECT_FLOAT_EQ(upper.u1, 190.0f / 1024);
  EXPECT_FLOAT_EQ(upper.v0, 130.0f / 1024);
  EXPECT_FLOAT_EQ(upper.v1, 190.0f / 1024);
}

// A follower shows its role's icon at full strength; a status effect's icon
// rises from 5 above the unit and fades out between 4.5 and 6.5 seconds.
TEST(UnitDraw, StatusIconRisesAndFades) {
  struct Row {
    const char* name;
    int role, sprite;
    uint32_t colour;
    float t;
    bool shown;
    int iconSprite, alpha;
    float height, glow;
  };
  const Row rows[] = {
      {"first follower", 1, 0, 0, 9, true, 944, 180, 3, 2.4f},
      {"second follower", 2, 12, 0x00FF0000u, 9, true, 945, 180, 5, 2.4f},
      {"effect rising in", 0, 12, 0x00FF0000u, 0.25f, true, 12, 90, 5, 2.8f},
      {"effect at full strength", 0, 12, 0x00FF0000u, 2, true, 12, 180, 5, 4.8f},
      {"effect fading and rising", 0, 12, 0x00FF0000u, 5.5f, true, 12, 90, 6.75f, 2.8f},
      {"effect gone", 0, 12, 0x00FF0000u, 6.5f, false, -1, 0, 0, 0},
      {"effect without a colour", 0, 12, 0, 2, false, -1, 0, 0, 0},
      {"effect without an icon", 0, 0, 0x00FF0000u, 2, false, -1, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const StatusIconLook look = StatusIconFor(r.role, r.sprite, r.colour, r.t);
    EXPECT_EQ(look.shown, r.shown);
    if (!r.shown) continue;
    EXPECT_EQ(look.sprite, r.iconSprite);
    EXPECT_EQ(look.alpha, r.alpha);
    EXPECT_NEAR(look.height, r.height, 1e-4f);
    EXPECT_NEAR(look.glowSize, r.glow, 1e-4f);
  }
  EXPECT_EQ(StatusIconFor(1, 0, 0, 0).colour, 0xFF8888FFu);
}

// A squad-bar row of negative width is flipped; the badges sit on the
// line 0.8 x half the height below its top.
TEST(UnitDraw, BadgeRowLayout) {
  const BadgeLayout l = LayoutBadges(Vec2{100, 50}, Vec2{-200, 40});
  EXPECT_FLOAT_EQ(l.left, -100);
  EXPECT_FLOAT_EQ(l.width, 200);
  EXPECT_FLOAT_EQ(l.centreY, 66);
  EXPECT_FLOAT_EQ(l.status.x, -50);
  EXPECT_FLOAT_EQ(l.deed.x, 0);
  EXPECT_FLOAT_EQ(l.order.x, 88);
  EXPECT_FLOAT_EQ(l.focus.x, 64);
  EXPECT_FLOAT_EQ(l.markerSize, 24);
  const BadgeLayout r = LayoutBadges(Vec2{10, 0}, Vec2{100, 20});
  EXPECT_FLOAT_EQ(r.left, 10);
  EXPECT_FLOAT_EQ(r.centreY, 8);
  EXPECT_EQ(OrderMarkerColour(true), 0xFFFF4411u);
  EXPECT_EQ(OrderMarkerColour(false), 0xFF66AAFFu);
  // The job badge: a third of the height, 6 % of the width in, centred on
  // the badge line.
  EXPECT_FLOAT_EQ(l.jobSize, 40.0f / 3.0f);
  EXPECT_FLOAT_EQ(l.job.x, -100 + 12);
  EXPECT_FLOAT_EQ(l.job.y, 66 - 20.0f / 3.0f);
}

// The five jobs' badges: soldier, scavenger, engineer, researcher, medic;
// no job has none.
TEST(UnitDraw, JobBadgesByJob) {
  const JobBadgeLook jobs[] = {
      {42, 0xFF9D152Du}, {875, 0xFF7A7533u}, {103, 0xFFD9891Eu}, {104, 0xFF7ABA48u}, {70, 0xFF1285C4u}};
  for (int job = 0; job < 5; ++job) {
    EXPECT_EQ(JobBadgeOf(job).icon, jobs[job].icon) << job;
    EXPECT_EQ(JobBadgeOf(job).colour, jobs[job].colour) << job;
  }
  EXPECT_EQ(JobBadgeOf(-1).icon, -1);
  EXPECT_EQ(JobBadgeOf(5).icon, -1);
}
