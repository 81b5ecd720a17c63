// The effect controllers' flight and looks with the numbers their rules
// give: tracers, sonic waves, the muzzle flash, the bomb's blink, arcing
// shells, cannon balls, torpedoes and homing rockets, launcher strands,
// twisting bolts, the railgun, smoke rings and lightning.

#include <cmath>
#include <memory>
#include <vector>

#include "EffectsFixture.h"
#include "effects/lights/TransientLights.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXShotOwner.h"
#include "effects/weapons/FXTrail.h"
#include "effects/weapons/controls/FXDirectFire.h"
#include "effects/weapons/controls/FXLightning.h"

namespace {

// A weapon whose shots strike a unit once `hitAfter` updates have passed.
class StrikingOwner : public FXShotOwner {
 public:
  bool IsAreaWeapon() const override { return false; }
  bool IsInstantHit() const override { return false; }
  float AreaBase() const override { return 3.0f; }
  // The count drops before it is tested, so the default of 1000 gives 999 misses, one hit on unit
  // 5, then misses again as it runs below zero. A shot that asks once an update is therefore
  // struck on update number hitAfter.
  int FirstCrossed(const Vec3&, const Vec3&) override { return --hitAfter == 0 ? 5 : -1; }
  void Strike(int, float) override {}
  float AreaRadius(float base) override { return base; }
  void HostilesWithin(const Vec3&, float, int, std::vector<FXAreaCandidate>&) override {}
  int hitAfter = 1000;
};

// Fixture that puts a fresh shot manager on top of the clean particle world. Tests fire through it
// and then either step time or set mElapsed by hand, and read the shot, its trails or the draw
// queue. Shot pointers belong to the manager and are only read while their shot is still flying or
// lingering.
class Controllers : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    // The base seeds the effect stream and the C stream; this one is seeded here, before the
    // manager exists, so that each test starts from the same draws.
    SeedGameRand(7);
    mMgr = std::make_unique<FXMgr>();
  }
  void TearDown() override {
    // The manager goes first, while the particle system it spawns into still exists; the base's
    // TearDown destroys that system. The queue lists and the lights are shared by the whole
    // program, so anything left in them would be counted by the next test.
    mMgr.reset();
    for (int i = 0; i < FXL_COUNT; ++i) FXClearList(i);
    TransientLights::Get().ResetAll();
    ParticleWorld::TearDown();
  }
  FXShot* Fire(int type, const Vec3& from, const Vec3& to, FXShotOwner* owner = nullptr, int value = 0) {
    return mMgr->Fire(type, &from, &to, owner, value);
  }
  // Steps the shots in hundredths of a second.
  void Run(float seconds) {
    // Rounding keeps the step count whole where the float product falls just under it: 2.05 s must
    // give 205 updates, not 204.
    for (int i = 0; i < int(std::lround(seconds * 100.0f)); ++i) mMgr->Update(0.01f);
  }
  // Empties the list after counting it, so that the count after the next Draw holds that draw
  // alone.
  static int Queued(int list) {
    const int n = FXQueue::Count(list);
    FXClearList(list);
    return n;
  }
  std::unique_ptr<FXMgr> mMgr;
};

TEST_F(Controllers, EachTypeHasTheControllerOfItsClass) {
  struct Case {
    int type;
    const char* name;
  } cases[] = {{FX_RIFLE, "FXRifle"}, {FX_SONIC, "FXSonic"}, {FX_BOMB, "FXBomb"}, {FX_MORTAR, "FXMortarTubes"}};
  for (const Case& c : cases) EXPECT_STREQ(mMgr->GetControl(c.type)->mClass, c.name);
  // The cast checks the object's real type, where mClass is only a string: the sniper shares the
  // rifle's controller, and the laser must not be a sonic one.
  EXPECT_NE(dynamic_cast<FXRifle*>(mMgr->GetControl(FX_SNIPER)), nullptr);
  EXPECT_NE(dynamic_cast<FXLightning*>(mMgr->GetControl(FX_LIGHTNING_NATURAL)), nullptr);
  EXPECT_EQ(dynamic_cast<FXSonic*>(mMgr->GetControl(FX_LASER)), nullptr);
}

TEST_F(Controllers, ARifleShotFliesItsLengthAtItsSpeedAndTheTracerStopsWhereItHit) {
  FXShot* shot = Fire(FX_RIFLE, Vec3(0, 0, 0), Vec3(50, 0, 0));
  // 50 units in 2 s is 25 units a second. The linger of 0.1 s keeps the shot live at 2.05 s and
  // lets it go by 2.15 s.
  EXPECT_FLOAT_EQ(shot->mDuration, 2.0f);
  EXPECT_FLOAT_EQ(shot->mLinger, 0.1f);
  Run(2.05f);
  EXPECT_EQ(mMgr->LiveCount(), 1);
  Run(0.1f);
  EXPECT_EQ(mMgr->LiveCount(), 0) << "released at 2.1 s";

  StrikingOwner owner;
  // The 50th update comes at 0.5 s, and 0.5 x 25 puts the strike at x 12.5. Five more updates
  // would carry a tracer that still flew to 13.75.
  owner.hitAfter = 50;
  FXShot* hit = Fire(FX_RIFLE, Vec3(0, 0, 0), Vec3(50, 0, 0), &owner);
  Run(0.5f);
  ASSERT_TRUE(hit->mDone);
  const float at = hit->mPosition.x;
  EXPECT_NEAR(at, 12.5f, 1e-3f);
  Run(0.05f);
  EXPECT_FLOAT_EQ(hit->mPosition.x, at) << "the tracer stays where it struck";

  // A sonic wave goes on past its target while it lingers.
  FXShot* wave = Fire(FX_SONIC, Vec3(0, 0, 0), Vec3(18, 0, 0));
  // 18 units in 1 s, so 1.1 s of flight reaches 19.8, which is 1.8 past the target. The wave is
  // live until 1.2 s and can still be read.
  EXPECT_FLOAT_EQ(wave->mDuration, 1.0f);
  EXPECT_FLOAT_EQ(wave->mLinger, 0.2f);
  Run(1.1f);
  EXPECT_NEAR(wave->mPosition.x, 19.8f, 1e-3f);
}

TEST_F(Controllers, TheMuzzleFlashShrinksForATenthOfASecondAndTheBombBlinksFaster) {
  EXPECT_FLOAT_EQ(MuzzleFlashSize(0.0f), 1.0f);
  // Halfway through, the size is 0.625 and not 0.5, so the shrinking is not linear.
  EXPECT_FLOAT_EQ(MuzzleFlashSize(0.05f), 0.625f);
  EXPECT_FLOAT_EQ(MuzzleFlashSize(0.1f), 0.0f);
  FXShot* flash = Fire(FX_MUZZLEFLASH, Vec3(0, 0, 1), Vec3(5, 0, 1));
  Run(0.05f);
  mMgr->Draw();
  ASSERT_EQ(FXQueue::Count(FXL_FLASHES), 1);
  EXPECT_NEAR(FXQueue::Head(FXL_FLASHES)->b.x, 0.625f, 1e-4f);
  EXPECT_NEAR(std::fabs(FXQueue::Head(FXL_FLASHES)->c.z), 0.3125f, 1e-4f) << "the side, half the size, upright";
  FXClearList(FXL_FLASHES);
  // Setting the time by hand puts the flash exactly at size 0, where Draw must queue nothing.
  flash->mElapsed = 0.1f;
  mMgr->Draw();
  EXPECT_EQ(Queued(FXL_FLASHES), 0);

  struct Blink {
    float at, b;
  } blinks[] = {{0.25f, 0.5f}, {0.7f, 0.6f}, {1.0f, 0.956f}, {2.9f, 1.0f - 2.0f * (2.9f - 2.824f)}};
  // Within a blink the value falls by 2 a second, as 0.8 at 0.6 s and 0.6 at 0.7 s show. At that
  // slope 0.956 at 1.0 s belongs to a blink begun at 0.978 s, and the last row gives 0.848.
  for (const Blink& k : blinks) EXPECT_NEAR(BombBlink(k.at), k.b, 1e-4f) << k.at;
  EXPECT_FLOAT_EQ(BombBlink(0.6f), 0.8f);
  FXShot* bomb = Fire(FX_BOMB, Vec3(3, 3, 0), Vec3(9, 9, 0));
  EXPECT_FLOAT_EQ(bomb->mDuration, 3.157f);
  EXPECT_FLOAT_EQ(bomb->mLinger, 1.0f);
  // At 0.25 s the blink b is 0.5, from which both the core's size, 0.2 x 0.5 = 0.1, and its alpha,
  // 0x7E = 126, follow.
  bomb->mElapsed = 0.25f;
  mMgr->Draw();
  ASSERT_EQ(FXQueue::Count(FXL_BILLBOARDS), 2);
  EXPECT_FLOAT_EQ(FXQueue::Head(FXL_BILLBOARDS)->size, 0.1f) << "the pale core, 0.2 b";
  EXPECT_EQ(FXQueue::Head(FXL_BILLBOARDS)->colour, 0x7EFFAA88u) << "int(127.5) x 255 / 256 = 126";
  FXClearList(FXL_BILLBOARDS);
}

TEST_F(Controllers, ASonicShotNeverQueuesMoreThanTwentyOneRings) {
  FXShot* shot = Fire(FX_SONIC, Vec3(0, 0, 0), Vec3(200, 0, 0));
  const struct {
    float elapsed;
    int rings;
  } cases[] = {{0.12f, 3}, {0.5f, 10}, {3.0f, 21}};
  for (const auto& c : cases) {
    // No update runs between the draws, so the ring count comes from mElapsed alone. At 18 units a
    // second the 200 units take about 11 s, so the shot is still in flight at 3 s.
    shot->mElapsed = c.elapsed;
    mMgr->Draw();
    EXPECT_EQ(Queued(FXL_RINGS), c.rings) << c.elapsed;
  }
}

TEST_F(Controllers, ArcingShellsFlyTheirTimesAndPeaks) {
  struct Case {
    int type;
    float distance, duration, peak;
  } cases[] = {
      {FX_MORTAR, 45.0f, 45.0f / (14.8f * 0.7f), 11.25f},
      {FX_GRENADELAUNCHER, 9.0f, 9.0f / (14.8f * 0.94f), 0.45f},
      {FX_CANNON, 48.0f, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    FXShot* shot = Fire(c.type, Vec3(0, 0, 0), Vec3(c.distance, 0, 0));
    EXPECT_NEAR(shot->mDuration, c.duration, 1e-4f) << c.type;
    // Both ends lie at z 0, so the height at half the time is the arc's peak. The path is asked
    // for directly and the shot need not be stepped. The mortar's 11.25 is a quarter of its
    // distance, the grenade's 0.45 a twentieth.
    const Vec3 mid = mMgr->GetControl(c.type)->PathPoint(*shot, shot->mDuration / 2.0f);
    EXPECT_NEAR(mid.z, c.peak, 1e-4f) << c.type;
    EXPECT_NEAR(mid.x, c.distance / 2.0f, 1e-3f) << c.type;
  }
  // Ties the mortar row's formula to a plain figure: 45 / 10.36 is about 4.344 s.
  EXPECT_NEAR(4.34f, 45.0f / (14.8f * 0.7f), 0.01f);

  // A torpedo at rocket speed 8 over 16 units: 2 s.
  FXShot* torpedo = Fire(FX_TORPEDO, Vec3(0, 0, 0), Vec3(16, 0, 0));
  EXPECT_FLOAT_EQ(torpedo->mDuration, 2.0f);
  EXPECT_FLOAT_EQ(torpedo->mLinger, 2.0f);
}

TEST_F(Controllers, TheThreeHomingRocketsOfAVolleyBendUpAndToEitherSide) {
  Vec3 arcs[3];
  for (int value = 0; value < 3; ++value) {
    // The value passed to Fire picks the rocket's place in the volley: 0 bends straight up, 1 and
    // 2 to opposite sides.
    FXShot* shot = Fire(FX_HOMINGROCKET, Vec3(0, 0, 0), Vec3(0, 30, 0), nullptr, value);
    arcs[value] = shot->mArc;
    EXPECT_NEAR(shot->mArc.Length(), 6.0f, 1e-4f) << "0.2 of the distance";
    // 2.5 s for the distance and 0.5 s for the arc make 3 s, so the duration must lie from 3 up to
    // 4.5 s.
    const float base = 30.0f / 12.0f + 6.0f / 12.0f;
    EXPECT_GE(shot->mDuration, base - 1e-4f);
    EXPECT_LT(shot->mDuration, 1.5f * base);
  }
  EXPECT_FLOAT_EQ(arcs[0].x, 0.0f);
  EXPECT_FLOAT_EQ(arcs[0].z, 6.0f);
  // Flying along +y, the side is y cross z = +x.
  EXPECT_GT(arcs[1].x, 4.0f);
  EXPECT_LT(arcs[2].x, -4.0f);
  // Equal heights make the two side rockets mirror images of each other.
  EXPECT_FLOAT_EQ(arcs[1].z, arcs[2].z);
}

TEST_F(Controllers, LauncherStrandsStartStaggeredAndEmitEveryTwentiethSecond) {
  FXShot* shot = Fire(FX_MORTAR, Vec3(0, 0, 0), Vec3(30, 0, 0));
  // Strand i starts 0.0165 x i seconds after the shot. The updates below bring the time to 0.01,
  // 0.02 and 0.04 s, each passing one more start, and the Run after them to 0.09 s.
  mMgr->Update(0.01f);
  EXPECT_EQ(FXTrail::Count(*shot, 0), 2) << "strand 0 as soon as time runs";
  EXPECT_EQ(FXTrail::Count(*shot, 1), 0) << "strand 1 after 0.0165 s";
  mMgr->Update(0.01f);
  EXPECT_EQ(FXTrail::Count(*shot, 1), 2);
  EXPECT_EQ(FXTrail::Count(*shot, 2), 0) << "strand 2 after 0.033 s";
  mMgr->Update(0.02f);
  EXPECT_EQ(FXTrail::Count(*shot, 2), 2);
  EXPECT_EQ(FXTrail::Count(*shot, 0), 2) << "the newest is not yet 0.05 s old";
  Run(0.05f);
  EXPECT_EQ(FXTrail::Count(*shot, 0), 4);
  // Widths within 0.5..1.5 of (0.3 i + 0.4) x the strand width 0.5.
  for (int i = 0; i < 3; ++i) {
    // The bases are 0.2, 0.35 and 0.5, so strand 0 may be from 0.1 up to 0.3 wide and strand 2
    // from 0.25 up to 0.75.
    const float w = shot->mTrails[i]->mWidth, base = (0.3f * float(i) + 0.4f) * 0.5f;
    EXPECT_GE(w, 0.5f * base);
    EXPECT_LT(w, 1.5f * base);
  }
}

TEST_F(Controllers, ARocketsExhaustGainsAPointEveryTwentiethSecondAtThirtyFrames) {
  FXShot* rocket = Fire(FX_ROCKETLAUNCHER, Vec3(0, 0, 0), Vec3(24, 0, 0));
  // One frame of 0.033 s is short of 0.05 s and two are past it. The first two points and four or
  // five more make 6 or 7, and the limits below leave a little room.
  for (int i = 0; i < 10; ++i) mMgr->Update(1.0f / 30.0f);
  // 0.33 s: the first two, then one once the newest is past 0.05 s old,
  // that is every second frame.
  EXPECT_GE(FXTrail::Count(*rocket, 3), 6);
  EXPECT_LE(FXTrail::Count(*rocket, 3), 8);
  EXPECT_NEAR(rocket->mTrails[3]->mPosition.x, rocket->mPosition.x, 1e-4f) << "the newest follows the head";
}

TEST_F(Controllers, TwistingBoltsFlyAtTheirSpeedsAndTheRailgunIsCompleteWhenFired) {
  FXShot* vortex = Fire(FX_VORTEX, Vec3(0, 0, 0), Vec3(16, 0, 0));
  EXPECT_FLOAT_EQ(vortex->mDuration, 2.0f);
  EXPECT_FLOAT_EQ(vortex->mLinger, 0.2f);
  // Half the usual step, because strand 1 starts at 0.00825 s and a step of 0.01 s would start
  // both strands at once.
  mMgr->Update(0.005f);
  EXPECT_EQ(FXTrail::Count(*vortex, 0), 2);
  EXPECT_EQ(FXTrail::Count(*vortex, 1), 0) << "strand 1 starts after 0.00825 s";
  mMgr->Update(0.005f);
  EXPECT_EQ(FXTrail::Count(*vortex, 1), 2);

  FXShot* rail = Fire(FX_RAILGUN, Vec3(0, 0, 0), Vec3(8, 0, 0));
  EXPECT_FLOAT_EQ(rail->mDuration, 0.5f);
  // Fire itself runs the flight to its end, so the time is already past the duration on return, by
  // no more than about 0.025 s.
  EXPECT_GE(rail->mElapsed, rail->mDuration);
  EXPECT_LT(rail->mElapsed, rail->mDuration + 0.0251f);
  EXPECT_FLOAT_EQ(rail->mLinger, 2.0f);
  EXPECT_GT(FXTrail::Count(*rail, 0), 20) << "its strands were laid along the whole flight";
  StrikingOwner owner;
  // The owner keeps its default count of 1000, so the shot is done because its flight has ended,
  // not because a unit was crossed.
  FXShot* railHit = Fire(FX_RAILGUN, Vec3(0, 0, 0), Vec3(8, 0, 0), &owner);
  mMgr->Update(0.01f);
  EXPECT_TRUE(railHit->mDone) << "its first update lands";
}

// A smoke shell's cloud takes a puff for each of its 12 seconds, a poison
// shell's for each of its 10.
TEST_F(Controllers, ASmokeShellPuffsItsTwelveSecondsAndAPoisonShellItsTen) {
  const struct {
    int type, puffs;
  } cases[] = {{FX_SMOKELAUNCHER, 12}, {FX_POISONLAUNCHER, 10}};
  StrikingOwner owner;  // an area base of 3, the cloud durations as given
  for (const auto& c : cases) {
    // Puffs of the first shell may still be in the list when the second is fired, so only the
    // increase is compared.
    const int before = ParticleSystem::Count(PK_BILLOW);
    Fire(c.type, Vec3(0, 0, 1), Vec3(12, 0, 0), &owner);
    // The limit of 2000 updates, 20 s, turns a shot that never ends into a failure below instead
    // of an endless loop.
    for (int i = 0; i < 2000 && mMgr->LiveCount() > 0; ++i) mMgr->Update(0.01f);
    ASSERT_EQ(mMgr->LiveCount(), 0) << c.type;
    EXPECT_EQ(ParticleSystem::Count(PK_BILLOW) - before, c.puffs) << c.type;
  }
}

TEST_F(Controllers, ASmokeRingExpandsAtHalfAndOneUnitASecond) {
  FXShot* ring = Fire(FX_DONUT, Vec3(0, 0, 1), Vec3(10, 0, 1));
  EXPECT_FLOAT_EQ(ring->mDuration, 2.0f);
  // All the points are laid when the ring is fired, as no update has run yet. The two counts of 24
  // below add up to these 48, so no point has any other speed.
  ASSERT_EQ(FXTrail::Count(*ring, 0), 48);
  int slow = 0, fast = 0;
  for (const FXTrailPoint* p = ring->mTrails[0]; p; p = p->mNext) {
    const float v = p->mVelocity.Length();
    slow += std::fabs(v - 0.5f) < 1e-4f;
    fast += std::fabs(v - 1.0f) < 1e-4f;
    EXPECT_NEAR(p->mVelocity.x, 0.0f, 1e-5f) << "the ring stands across the line of fire";
  }
  EXPECT_EQ(slow, 24);
  EXPECT_EQ(fast, 24);
}

TEST_F(Controllers, LightningBuildsOneHundredNinetyTwoSegmentsAndFlashesThreeTimes) {
  struct Case {
    float t, b;
  } cases[] = {{0.0f, 1.0f}, {0.2001f, 0.7f}, {0.5001f, 0.5f}, {1.0f, 0.0f}, {0.1f, 0.5f}, {0.75f, 0.25f}};
  // The brightness jumps up at 0.2 and at 0.5, so those rows sit just past the jump to read the
  // new flash, and the tolerance covers the 0.0001. The last flash falls evenly from 0.5 to 0,
  // giving 0.25 at 0.75.
  for (const Case& c : cases) EXPECT_NEAR(LightningBrightness(c.t), c.b, 1e-3f) << c.t;

  FXShot* bolt = Fire(FX_LIGHTNING_NATURAL, Vec3(10, 10, 60), Vec3(12, 8, 0));
  EXPECT_EQ(FXTrail::Count(*bolt, 0), 192);
  EXPECT_FLOAT_EQ(bolt->mDuration, 0.5f);
  EXPECT_GE(bolt->mLight, 0);
  mMgr->Draw();
  EXPECT_EQ(Queued(FXL_PINS), 384) << "each segment and its white core";
  EXPECT_EQ(Queued(FXL_BILLBOARDS), 3);
  EXPECT_EQ(Queued(FXL_GROUND_SQUARES), 1);

  // With every light slot taken the bolt still draws, unlit.
  TransientLights& lights = TransientLights::Get();
  // FindFree claims the slot it returns, which is why this loop ends: it runs until a negative
  // answer says that none is left. TearDown gives the slots back.
  while (lights.FindFree(1) >= 0) {
  }
  FXShot* dark = Fire(FX_LIGHTNING_NATURAL, Vec3(0, 0, 60), Vec3(0, 0, 0));
  EXPECT_EQ(dark->mLight, -1);
  mMgr->Draw();
  // The first bolt is still live, as no update has run, so two bolts of 192 segments queue two
  // pins each: 2 x 192 x 2.
  EXPECT_EQ(Queued(FXL_PINS), 768);
}

TEST_F(Controllers, BranchesNeverLeaveTheFirstOrTheLastSegment) {
  SeedFxRand(3);
  for (int round = 0; round < 200; ++round) {
    std::vector<FXLightning::Segment> segments;
    for (int i = 0; i < 4; ++i) segments.push_back({Vec3(float(i), 0, 0), Vec3(float(i + 1), 0, 0), 1, 1});
    // The branch is appended as the fifth segment. The four before it start at x 0, 1, 2 and 3, so
    // a start of 1 or 2 means it left one of the middle two. The 200 rounds go through many random
    // picks.
    FXLightning::AddBranch(segments, Vec3(0, 0, 0), 0.1f, 0.6f, 2.0f, 1.0f);
    ASSERT_EQ(segments.size(), 5u);
    const float from = segments[4].start.x;
    EXPECT_TRUE(from == 1.0f || from == 2.0f) << from;
  }
}

}  // namespace
