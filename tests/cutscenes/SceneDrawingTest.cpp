// The numbers of the scenes' drawing helpers: the engine flame's domes, the
// explosion bursts' clock, the launch dust, the launch's rise, rock ring and
// explosion table, the storm's salvo clock, the player ship's path and its
// light, the lander and sky hooks of the storm attack and the first
// arrival, the launch's interface fader, the end card and the lander's draw
// flag on its way to the actor drawer.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/view/AnimEditorLinks.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/EngineFlame.h"
#include "cutscenes/FirstMission.h"
#include "cutscenes/LaunchDust.h"
#include "cutscenes/SceneActors.h"
#include "cutscenes/SceneStructures.h"
#include "cutscenes/Scenes.h"
#include "effects/lights/TransientLights.h"
#include "platform/os/CRand.h"
#include "strategy/base/Player.h"
#include "terrain/view/ArenaShip.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(SceneDrawingTest, TheFlameLayersTakeTheirColoursLengthsPhasesAndAlphas) {
  // Intensity 0.5 at effect time 1: t = -2, a = 1 - 0.5^2 = 0.75.
  const auto layers = EngineFlame::Layers(0.5f, 1.0f);
  const struct {
    float r, g, b, length, phase, alpha;
    bool textured;
  } want[] = {
      {1, 0, 0, 0.75f, -2, 0.75f, true},
      {1, 1, 0, 0.35f, -6, 0.75f, true},
      {1, 0.8f, 0.5f, 0.2f, -14, 0.75f, true},
      {1, 0.9f, 0.75f, 0.1875f, -2, 0.25f, false},
  };
  for (int k = 0; k < 4; ++k) {
    const FlameLayer& l = layers[size_t(k)];
    EXPECT_FLOAT_EQ(l.colour[0], want[k].r) << k;
    EXPECT_FLOAT_EQ(l.colour[1], want[k].g) << k;
    EXPECT_FLOAT_EQ(l.colour[2], want[k].b) << k;
    EXPECT_FLOAT_EQ(l.length, want[k].length) << k;
    EXPECT_FLOAT_EQ(l.phase, want[k].phase) << k;
    EXPECT_FLOAT_EQ(l.alpha, want[k].alpha) << k;
    EXPECT_EQ(l.textured, want[k].textured) << k;
  }
  // Rings fade as (1 - (i / 16)^2).
  const struct {
    float alpha;
    int ring;
    float want;
  } rings[] = {{0.8f, 0, 0.8f}, {0.8f, 4, 0.75f}, {0.6f, 8, 0.45f}, {0.8f, 16, 0.0f}};
  for (const auto& r : rings) EXPECT_FLOAT_EQ(EngineFlame::RingAlpha(r.alpha, r.ring), r.want) << r.ring;
  EXPECT_FLOAT_EQ(EngineFlame::kTextureScale, 0.15151516f);
}

TEST(SceneDrawingTest, TheFlameDomeFollowsTheEnginesOriginAndAxes) {
  // An engine at (10, 20, 30) whose axes are stretched 2, 3 and 1.
  xm::Matrix m = xm::Identity();
  m.m[0][0] = 2, m.m[1][1] = 3, m.m[2][2] = 1;
  m.m[3][0] = 10, m.m[3][1] = 20, m.m[3][2] = 30;
  EngineFlame flame;
  flame.Aim(m, 0.4f);
  EXPECT_FLOAT_EQ(flame.mIntensity, 0.4f);
  EXPECT_FLOAT_EQ(flame.mAxis[0].x, 2);
  EXPECT_FLOAT_EQ(flame.mAxis[1].y, 3);
  const struct {
    float ring;
    int segment;
    float x, y, z;
  } rows[] = {
      // c = 0: (0, 1.75 x 0.35, 5 x 0.5) on the axes.
      {0, 0, 10, 20 + 3 * 0.6125f, 30 + 2.5f},
      // c = pi / 2, e = pi / 2: (3.5, 0.6125, -7.5).
      {16, 8, 10 + 2 * 3.5f, 20 + 3 * 0.6125f, 30 - 7.5f},
      // c = pi / 2, e = 0: (0, 1.75 x 1.35, -7.5).
      {16, 0, 10, 20 + 3 * 1.75f * 1.35f, 30 - 7.5f},
  };
  for (const auto& r : rows) {
    const Vec3 p = flame.DomePoint(r.ring, r.segment);
    EXPECT_NEAR(p.x, r.x, 1e-4f) << r.ring << " " << r.segment;
    EXPECT_NEAR(p.y, r.y, 1e-4f) << r.ring << " " << r.segment;
    EXPECT_NEAR(p.z, r.z, 1e-4f) << r.ring << " " << r.segment;
  }
}

TEST(SceneDrawingTest, TheBurstClockFiresPastATenthAndWaitsARandomPartOfOne) {
  os::CSRand(7);
  float countdown = 0;
  const struct {
    float step;
    bool due;
  } steps[] = {{0.05f, false}, {0.05f, false}, {0.01f, true}};
  for (const auto& s : steps) EXPECT_EQ(BurstDue(countdown, s.step), s.due) << s.step;
  // After a burst the countdown starts again below 0, by less than 0.1.
  EXPECT_LE(countdown, 0.0f);
  EXPECT_GT(countdown, -0.1f);
  const float after = countdown;
  EXPECT_FALSE(BurstDue(countdown, 0.1f));
  EXPECT_FLOAT_EQ(countdown, after + 0.1f);
}

TEST(SceneDrawingTest, TheDustCloudFillsItsEllipsoidAndItsPuffsFallCreepAndGrow) {
  os::CSRand(11);
  LaunchDust dust;
  EXPECT_TRUE(dust.mResetNeeded);
  const float colour[3] = {0.8f, 0.6f, 0.4f};
  dust.Fill(colour);
  EXPECT_FALSE(dust.mResetNeeded);
  ASSERT_EQ(dust.mParticles.size(), 360u);
  for (const DustParticle& p : dust.mParticles) {
    // On the ellipsoid of radius 7.5 whose vertical axis is 1.5 times longer, above its centre.
    const float e = (p.rest[0] * p.rest[0] + p.rest[1] * p.rest[1]) / 56.25f +
                    p.rest[2] * p.rest[2] / (11.25f * 11.25f);
    EXPECT_NEAR(e, 1.0f, 1e-3f);
    EXPECT_GE(p.rest[2], 0.0f);
    EXPECT_GE(p.birth, 0.333f);
    EXPECT_LE(p.birth, 1.0f);
    EXPECT_GE(p.size, 0.5f);
    EXPECT_LE(p.size, 2.0f);
    EXPECT_FLOAT_EQ(p.fade, 0.5f);
    EXPECT_EQ(p.colour >> 24, 0xFFu);
  }

  // Three puffs by hand: one not yet born, one (odd) on the ground 4 from
  // the centre, one falling from above the ellipsoid.
  const Vec3 centre(100, 100, 10), base(100, 100, 10);
  dust.mParticles.assign(3, DustParticle{});
  DustParticle& waiting = dust.mParticles[0];
  waiting.rest[0] = 7.5f;
  waiting.birth = 0.9f;
  waiting.position[2] = 10;
  DustParticle& falling = dust.mParticles[2];
  falling.position[0] = 100, falling.position[1] = 100, falling.position[2] = 30;
  DustParticle& creeping = dust.mParticles[1];
  creeping.position[0] = 104, creeping.position[1] = 100, creeping.position[2] = 9;
  dust.Step(0.5f, 0.5f, centre, base, 90.0f);
  // The waiting puff sits on its rest offset turned by 90 degrees.
  EXPECT_NEAR(waiting.position[0], 100.0f, 1e-4f);
  EXPECT_NEAR(waiting.position[1], 107.5f, 1e-4f);
  EXPECT_FLOAT_EQ(waiting.age, 0.0f);
  EXPECT_FLOAT_EQ(waiting.fade, 0.5f);
  // The falling one gains 2 of downward speed over half a second, moves 1
  // down, and ages.
  EXPECT_FLOAT_EQ(falling.velocity[2], -2.0f);
  EXPECT_FLOAT_EQ(falling.position[2], 29.0f);
  EXPECT_FLOAT_EQ(falling.age, 0.5f);
  // The odd puff below the centre creeps in at 3 per second; it also fell.
  EXPECT_NEAR(creeping.position[0], 102.5f, 1e-4f);
  // An even one creeps out at 1.5 per second.
  DustParticle& even = dust.mParticles[0];
  even.birth = 0;
  even.position[0] = 104, even.position[1] = 100, even.position[2] = 9;
  dust.Step(0.5f, 0.5f, centre, base, 0.0f);
  EXPECT_NEAR(even.position[0], 104.75f, 1e-4f);
  // A puff fallen more than 5 below the base's start goes back to its rest.
  creeping.position[2] = 4.0f;
  creeping.fade = 3;
  dust.Step(0.1f, 0.5f, centre, base, 0.0f);
  EXPECT_FLOAT_EQ(creeping.position[2], 10.0f + creeping.rest[2]);
  EXPECT_FLOAT_EQ(creeping.fade, 0.0f);

  // Quad sizes, atlas cells and alpha.
  DustParticle p{};
  p.age = 2, p.size = 1.5f, p.fade = 0.3f;
  EXPECT_FLOAT_EQ(LaunchDust::HalfWidth(p), 3.0f);
  EXPECT_FLOAT_EQ(LaunchDust::HalfHeight(p), 4.2f);
  EXPECT_FLOAT_EQ(LaunchDust::Alpha(p), 0.6f);
  p.fade = 0.8f;
  EXPECT_FLOAT_EQ(LaunchDust::Alpha(p), 1.0f);
  const struct {
    int index;
    float u, v;
  } cells[] = {{0, 0, 0}, {5, 0.125f, 0.25f}, {15, 0.375f, 0.75f}, {17, 0.125f, 0}};
  for (const auto& c : cells) {
    float u, v;
    LaunchDust::AtlasCell(c.index, u, v);
    EXPECT_FLOAT_EQ(u, c.u) << c.index;
    EXPECT_FLOAT_EQ(v, c.v) << c.index;
  }
}

TEST(SceneDrawingTest, TheLaunchRisesTearsItsRockRingAndFiresEachExplosionOnce) {
  const struct {
    float progress, rise;
  } rises[] = {{0, -2}, {0.1f, -2}, {0.5f, 1.2f}, {1, 48}};
  for (const auto& r : rises) EXPECT_NEAR(LaunchRise(r.progress), r.rise, 1e-4f) << r.progress;

  const struct {
    int i;
    float progress;
    float x, y, z, tilt, turn, stretch;
  } chunks[] = {
      // c = 1, e = 1: reach 9 (0.75 + 0.3 + 0.1), sunk 3, tilted 45.
      {0, 1.0f, 0, 10.35f, -3, 45, 0, 1.5f},
      // c = 0.1, (7 x 7) mod 5 = 4: e = 0; reach 9 (0.75 + 0.15).
      {7, 0.25f, 8.1f * std::sin(7 * kPi / 16), 8.1f * std::cos(7 * kPi / 16), -1, 0, 78.75f, 2.25f},
      // c = 0.4, (7 x 2) mod 5 = 4: e = clamp(1.6 - 0.8)^2 = 0.64.
      {2, 0.5f, 9 * 0.814f * std::sin(kPi / 8), 9 * 0.814f * std::cos(kPi / 8), -2.28f, 28.8f, 22.5f, 3.0f},
  };
  for (const auto& c : chunks) {
    const RockChunk r = LaunchRockChunk(c.i, c.progress);
    EXPECT_NEAR(r.offset.x, c.x, 1e-3f) << c.i;
    EXPECT_NEAR(r.offset.y, c.y, 1e-3f) << c.i;
    EXPECT_NEAR(r.offset.z, c.z, 1e-3f) << c.i;
    EXPECT_NEAR(r.tilt, c.tilt, 1e-3f) << c.i;
    EXPECT_NEAR(r.turn, c.turn, 1e-3f) << c.i;
    EXPECT_NEAR(r.stretch, c.stretch, 1e-3f) << c.i;
  }

  const auto& table = LaunchExplosionTable();
  EXPECT_FLOAT_EQ(table[0].time, 0.1f);
  EXPECT_FLOAT_EQ(table[0].x, 89.26f);
  EXPECT_FLOAT_EQ(table[0].y, 32.3f);
  EXPECT_NEAR(table[kLaunchExplosions - 1].time, 0.918f, 1e-5f);
  for (int i = 0; i < kLaunchExplosions; ++i) {
    EXPECT_GE(table[size_t(i)].x, 73.6f);
    EXPECT_LE(table[size_t(i)].x, 91.3f);
    EXPECT_GE(table[size_t(i)].y, 27.7f);
    EXPECT_LE(table[size_t(i)].y, 47.5f);
    EXPECT_FLOAT_EQ(table[size_t(i)].z, 10.0f);
    if (i > 0) {
      EXPECT_GT(table[size_t(i)].time, table[size_t(i - 1)].time);
    }
  }
  std::array<bool, kLaunchExplosions> armed{};
  ArmLaunchExplosions(armed);
  EXPECT_EQ(FireLaunchExplosions(armed, 0.1f), 1);
  EXPECT_EQ(FireLaunchExplosions(armed, 0.1f), 0);  // at most once a play
  EXPECT_EQ(FireLaunchExplosions(armed, 1.0f), kLaunchExplosions - 1);
  EXPECT_EQ(FireLaunchExplosions(armed, 1.0f), 0);
  ArmLaunchExplosions(armed);
  EXPECT_EQ(FireLaunchExplosions(armed, 1.0f), kLaunchExplosions);
}

TEST(SceneDrawingTest, TheStormsSalvosComeFasterAsTheShipIsHit) {
  const struct {
    float sceneTime, fraction, elapsed;
    bool due;
  } rows[] = {
      // Before 16 s: b = 0.2, the wait b + r.
      {8, 0.5f, 0.29f, false},
      {8, 0.5f, 0.31f, true},
      {8, 0.0f, 0.21f, true},
      // At 20 s: s = 0.5, b = 0.05 + 0.15 x 0.25 = 0.0875.
      {20, 1.0f, 0.17f, false},
      {20, 1.0f, 0.18f, true},
      // From 24 s: b = 0.05.
      {24, 0.0f, 0.06f, true},
      {24, 0.0f, 0.04f, false},
  };
  for (const auto& r : rows) {
    LightningStorm storm;
    storm.last = 100;
    storm.fraction = r.fraction;
    EXPECT_EQ(StormSalvoDue(storm, r.sceneTime, 100 + r.elapsed), r.due) << r.sceneTime << " " << r.elapsed;
    if (r.due) {
      EXPECT_FLOAT_EQ(storm.last, 100 + r.elapsed);
      EXPECT_LT(storm.fraction, 0.0f);  // a new wait is drawn
    }
  }
}

TEST(SceneDrawingTest, ThePlayerShipFliesItsPathAndClimbsAwayFromSixTenths) {
  const struct {
    float x;
    float px, py, pz, ax, ay, az;
  } rows[] = {
      {0, 64.22414f, 75.43103f, -3.0172424f, -87.67241f, -10.086212f, 100.08621f},
      // x = 1: the last key plus the climb (44.93535, half the y and z rise).
      {1, 154.09483f + 44.93535f, 13.146552f + 0.5f * (13.146552f - 75.43103f),
       33.01724f + 0.5f * (33.01724f + 3.0172424f), -73.70690f, -14.741378f, -25.603439f},
  };
  for (const auto& r : rows) {
    Vec3 p, a;
    PlayerShipPose(r.x, p, a);
    EXPECT_NEAR(p.x, r.px, 1e-3f) << r.x;
    EXPECT_NEAR(p.y, r.py, 1e-3f) << r.x;
    EXPECT_NEAR(p.z, r.pz, 1e-3f) << r.x;
    EXPECT_NEAR(a.x, r.ax, 1e-3f) << r.x;
    EXPECT_NEAR(a.y, r.ay, 1e-3f) << r.x;
    EXPECT_NEAR(a.z, r.az, 1e-3f) << r.x;
  }
  // Below 0.6 there is no climb: the pose at 0.5 is the plain blend at 0.25.
  Vec3 p, a;
  PlayerShipPose(0.5f, p, a);
  const xm::Vector4 want = ThreeKeyBlend(xm::Vector4{64.22414f, 75.43103f, -3.0172424f, 0},
                                         xm::Vector4{41.594826f, 107.11208f, 15.086208f, 0},
                                         xm::Vector4{154.09483f, 13.146552f, 33.01724f, 0}, 0.25f);
  EXPECT_NEAR(p.x, want.x, 1e-3f);
  EXPECT_NEAR(p.z, want.z, 1e-3f);
}

// The lander and sky hooks of the storm attack and the first arrival.
TEST(SceneDrawingTest, TheAttackAndTheArrivalMoveTheLanderAndTheSky) {
  CUTSCENE_INTRO_ATTACK attack;
  const struct {
    float time, drift, dz, rz, ry;
  } attackRows[] = {
      {0, 30, 0, 0, 0},
      {8, 17.5f, -10, 0, 0},
      {16, 5, -20, 0, 0},
      {24, 5, -40, 45, 25},
  };
  for (const auto& r : attackRows) {
    attack.mTime = r.time;
    Vec3 drift(2, 0, 0);
    attack.AdjustDrift(drift);
    EXPECT_NEAR(drift.x, 2 * r.drift, 1e-4f) << r.time;
    EXPECT_NEAR(attack.mLastDrift[0], 2 * r.drift, 1e-4f) << r.time;
    Vec3 offset(1, 2, 3);
    float rotation[4] = {10, 20, 30, 2};
    float scale = 4;
    bool flag = false;
    attack.PlaceLander(offset, rotation, scale, flag);
    EXPECT_NEAR(offset.z, 3 + r.dz, 1e-4f) << r.time;
    EXPECT_FLOAT_EQ(offset.x, 1) << r.time;
    EXPECT_NEAR(rotation[2], 30 + r.rz, 1e-4f) << r.time;
    EXPECT_NEAR(rotation[1], 20 + r.ry, 1e-4f) << r.time;
    EXPECT_FLOAT_EQ(rotation[0], 10) << r.time;
  }

  CUTSCENE_O1_ARRIVE arrive;
  const struct {
    float time, trail, drift, dz, rz;
  } arriveRows[] = {
      {0, 0, 6, -51.853447f, -17.844818f},
      {6, 0.25f, 4, -51.853447f * 0.25f, -17.844818f * 0.25f},
      {12, 1, 2, 0, 0},
  };
  for (const auto& r : arriveRows) {
    arrive.mTime = r.time;
    EXPECT_NEAR(arrive.TrailScale(), r.trail, 1e-5f) << r.time;
    Vec3 drift(1, 0, 0);
    arrive.AdjustDrift(drift);
    EXPECT_NEAR(drift.x, r.drift, 1e-4f) << r.time;
    Vec3 offset(0, 0, 0);
    float rotation[4] = {0, 0, 0, 1};
    float scale = 4.5f;
    bool flag = false;
    arrive.PlaceLander(offset, rotation, scale, flag);
    EXPECT_NEAR(offset.z, r.dz, 1e-4f) << r.time;
    EXPECT_NEAR(rotation[2], r.rz, 1e-4f) << r.time;
  }
}

// The lift-off's wait on player flag 22, and the ways on.
TEST(SceneDrawingTest, TheEvacWaitGivesWayToTheFlagAndToTheSkipTimer) {
  CPlayer& player = CPlayer::Get();
  const bool had = player.IsFlag(22);
  const auto clear = [&] { player.mFlags &= ~(uint64_t(1) << 22); };
  clear();
  ClearCutsceneSkipTimer();
  EXPECT_TRUE(WaitsForEvac());
  EXPECT_FALSE(player.IsFlag(22));
  player.SetFlag(22);
  EXPECT_FALSE(WaitsForEvac());
  clear();
  // The auto-play's skip timer counts as the press.
  SetCutsceneSkipTimer(1.0f);
  EXPECT_FALSE(WaitsForEvac());
  EXPECT_TRUE(player.IsFlag(22));
  ClearCutsceneSkipTimer();
  clear();
  if (had) player.SetFlag(22);
}

}  // namespace

namespace {

// The ship's light: only a light of tag 2 that is on follows the ship to
// its crash site; the others stay where they are.
TEST(SceneDrawingTest, TheShipsLightOfTagTwoFollowsTheShipToItsCrashSite) {
  TransientLights& lights = TransientLights::Get();
  lights.ResetAll();
  lights.TagSlots(1, 1);  // slot 0
  lights.TagSlots(2, 1);  // slot 1
  lights.TagSlots(2, 1);  // slot 2, left off
  ASSERT_EQ(lights.FindFree(1), 0);
  ASSERT_EQ(lights.FindFree(2), 1);
  lights.Set(0, Vec3(10, 20, 3), 12, 0xFFFF8844u, 1);
  lights.Set(1, Vec3(30, 40, 7), 24, 0xFFFF8844u, 1);
  lights.Set(2, Vec3(50, 60, 9), 6, 0xFFFF8844u, 1);
  EXPECT_EQ(lights.FindActive(2), 1);
  EXPECT_EQ(lights.FindActive(3), -1);

  DrawPlayerShipPath(0.5f);
  const LightSlot& moved = lights.Slot(1);
  EXPECT_FLOAT_EQ(moved.mPosition.x, 62.39856f);
  EXPECT_FLOAT_EQ(moved.mPosition.y, 64.34858f);
  EXPECT_FLOAT_EQ(moved.mPosition.z, 7);  // its own height
  EXPECT_FLOAT_EQ(moved.mRadius, 40);
  EXPECT_FLOAT_EQ(lights.Slot(0).mPosition.x, 10);
  EXPECT_FLOAT_EQ(lights.Slot(0).mRadius, 12);
  EXPECT_FLOAT_EQ(lights.Slot(2).mPosition.x, 50);  // off: not moved
  EXPECT_FLOAT_EQ(lights.Slot(2).mRadius, 6);

  // With no light of the tag on, nothing moves.
  lights.Release(1);
  lights.Set(1, Vec3(1, 2, 3), 5, 0, 1);
  EXPECT_FALSE(lights.MoveActive(2, 62.39856f, 64.34858f, 40));
  EXPECT_FLOAT_EQ(lights.Slot(1).mPosition.x, 1);
  lights.ResetAll();
}

// The launch's fader over the interface, 1 - c^6 with c = clamp(1.2 x -
// 0.2), and the end card: the dock icon 228 filling it, the ending's own
// icon in it, "The End" under it.
TEST(SceneDrawingTest, TheLaunchFadesTheInterfaceAndTheEndCardShowsItsIcons) {
  const struct {
    float progress, fader;
  } faders[] = {{0, 1}, {1.0f / 6.0f, 1}, {0.5f, 1 - 0.004096f}, {0.75f, 1 - 0.117649f}, {1, 0}};
  for (const auto& f : faders) EXPECT_NEAR(LaunchUIFader(f.progress), f.fader, 1e-5f) << f.progress;

  CUTSCENE_END end;
  CUTSCENE_END_BEST best;
  EXPECT_EQ(end.EndingIcon(), -1);
  EXPECT_EQ(best.EndingIcon(), 230);
  const EndCard card = EndCardLayout(192, best.EndingIcon());
  EXPECT_EQ(card.icons[0].sprite, 228);
  EXPECT_FLOAT_EQ(card.icons[0].size, 192);
  EXPECT_FLOAT_EQ(card.icons[0].offset.x, -96);
  EXPECT_FLOAT_EQ(card.icons[0].offset.y, -96);
  EXPECT_EQ(card.icons[1].sprite, 230);
  EXPECT_FLOAT_EQ(card.icons[1].size, 128);
  EXPECT_FLOAT_EQ(card.icons[1].offset.x, -64);
  EXPECT_FLOAT_EQ(card.textY, 128);
  // At the middle of the fade the card has grown by a fifth.
  const EndCard grown = EndCardLayout(192 * 1.2f, end.EndingIcon());
  EXPECT_FLOAT_EQ(grown.icons[0].size, 230.4f);
  EXPECT_EQ(grown.icons[1].sprite, -1);
}

// The lander's placement by a cutscene reaches the actor drawer with the
// draw flag; the program installs that drawer at start-up.
CUTSCENE_INTRO_1 gIntro;
void IntroPlace(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) {
  gIntro.PlaceLander(offset, rotation, scale, flag);
}
struct Drawn {
  int slot = -1;
  Vec3 angles{0, 0, 0};
  float scale = 0;
  bool zLast = false;
  int calls = 0;
} gDrawn;
void CaptureDraw(int slot, const Vec3& angles, float scale, bool zLast, xm::Matrix& world) {
  gDrawn = Drawn{slot, angles, scale, zLast, gDrawn.calls + 1};
  world = xm::Identity();
}

TEST(SceneDrawingTest, TheLandersDrawFlagReachesTheActorDrawer) {
  EXPECT_NE(GetAnimEditorLinks().drawActor, nullptr) << "the shell installs the rigged actors' drawer";
  ShipInputs in;
  in.place = &IntroPlace;
  in.draw = &CaptureDraw;
  in.shipSlot = 18;
  in.speedLevel = 0;  // no trail points
  const struct {
    float time;
    bool flag;
  } rows[] = {{20, false}, {33, true}};
  for (const auto& r : rows) {
    gIntro.mTime = r.time;
    gDrawn = Drawn{};
    ArenaShip::Render(in);
    EXPECT_EQ(gDrawn.calls, 1) << r.time;
    EXPECT_EQ(gDrawn.slot, 18) << r.time;
    EXPECT_EQ(gDrawn.zLast, r.flag) << r.time;
  }
}

}  // namespace
