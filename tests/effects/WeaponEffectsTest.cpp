// The effect registry and the live shots: type names, the "FX" table with
// its refused rows, firing, flight, strikes, area damage, lifetimes,
// trails and the positional volume.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataFixture.h"
#include "core/data/CSLibrary.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXShotOwner.h"
#include "effects/weapons/FXTrail.h"

namespace {

// A weapon that records what its shots ask of it.
class FakeOwner : public FXShotOwner {
 public:
  bool IsAreaWeapon() const override { return area; }
  bool IsInstantHit() const override { return instant; }
  // The base of 4 differs from the 8 that AreaRadius makes of it, so a test can tell which of the
  // two reached the search.
  float AreaBase() const override { return 4.0f; }
  // Returns the scripted unit whatever the path, and counts the calls so that a test can prove the
  // question was never asked. The default -1 means no unit was crossed.
  int FirstCrossed(const Vec3&, const Vec3&) override {
    ++crossings;
    return crossed;
  }
  void Strike(int unit, float factor) override { strikes.push_back({unit, factor}); }
  float AreaRadius(float base) override { return 2.0f * base; }
  // Ignores the radius and the exclusion when filling the list and only records them. Candidates
  // come back in scripted order, so any sorting seen in the strikes was done by the shot code.
  void HostilesWithin(const Vec3&, float radius, int excluded, std::vector<FXAreaCandidate>& out) override {
    askedRadius = radius;
    askedExcluded = excluded;
    out = hostiles;
  }
  bool area = false, instant = false;
  // askedExcluded starts at -2 because -1 is a real argument meaning nobody is excluded; a test
  // that reads -1 therefore knows the search took place.
  int crossed = -1, crossings = 0, askedExcluded = -2;
  float askedRadius = 0.0f;
  std::vector<FXAreaCandidate> hostiles;
  std::vector<std::pair<int, float>> strikes;
};

TEST(FXTypes, NamesMatchExactly) {
  EXPECT_EQ(FXTypeFromName("RIFLE"), 4);
  EXPECT_EQ(FXTypeFromName("rifle"), -1);
  EXPECT_EQ(FXTypeFromName("RIFLE "), -1);
  EXPECT_EQ(FXTypeFromName("LIGHTNING_NATURAL"), 38);
  EXPECT_STREQ(FXTypeName(24), "SONIC");
  // 38 is the last type, so 39 is the first number outside the table and gives an empty string,
  // not null.
  EXPECT_STREQ(FXTypeName(39), "");
}

TEST(FXRegistry, EveryTypeHasAControllerAndPlainOnesServeTypeZero) {
  // Held by pointer so that the manager can be destroyed inside the test and the global access
  // checked afterwards.
  auto mgr = std::make_unique<FXMgr>();
  EXPECT_EQ(FXMgr::Get(), mgr.get());
  EXPECT_EQ(mgr->GetControl(32)->mType, 0) << "SPELL_DOMINION_HEAL has no class";
  EXPECT_EQ(mgr->GetControl(24)->mType, 24);
  EXPECT_EQ(mgr->GetControl(13)->mCues[FXC_LAUNCH], 48);
  EXPECT_EQ(mgr->GetControl(13)->mCues[FXC_IMPACT], 44);
  EXPECT_EQ(mgr->GetControl(39), nullptr);
  // No table row exists here, yet Params must still return a readable record, so callers need
  // HasRow to tell a missing row from a row of zeros.
  EXPECT_FALSE(mgr->HasRow(4));
  EXPECT_EQ(mgr->Params(4)->mRL, 0.0f) << "no row: all zero";
  EXPECT_EQ(mgr->GetControl(4)->mName, "");
  mgr.reset();
  EXPECT_EQ(FXMgr::Get(), nullptr);
}

class FXTable : public DataFixture {};

TEST_F(FXTable, RowsOutsideTheTypesOrWithoutScatterAreRefusedWithAMessage) {
  WriteData("FX.csv",
            "UID,Index,Pause,Criticals,Multi,Burst,BurstSep,PreShoot,Insta,RL,RM,RS,HitMod,Scatter,AoE\n"
            "RIFLE,4,0.8,2,1,1,0,0,0,28,16,0,0.5,1.0,0\n"
            "FAR,39,1,1,1,1,0,0,0,10,5,0,0.5,1.0,0\n"
            "NEGATIVE,-1,1,1,1,1,0,0,0,10,5,0,0.5,1.0,0\n"
            "FLAT,7,1,1,1,8,0.1,0,0,24,14,0,0.4,0,0\n"
            "SONIC,24,0.8,1.5,1,1,0,0,0,14,8,0,0.5,1.0,0\n");
  CSLibrary library;
  // The manager reads the table in its constructor, so the data and the library must exist and the
  // capture must be running before it is built, or the refusal messages would be missed.
  testing::internal::CaptureStderr();
  FXMgr mgr;
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("FAR"), std::string::npos) << log;
  EXPECT_NE(log.find("NEGATIVE"), std::string::npos) << log;
  EXPECT_NE(log.find("FLAT: Scatter"), std::string::npos) << log;
  EXPECT_TRUE(mgr.HasRow(4));
  EXPECT_EQ(mgr.GetControl(4)->mName, "RIFLE");
  EXPECT_FLOAT_EQ(mgr.Params(4)->mRL, 28.0f);
  EXPECT_FLOAT_EQ(mgr.Params(4)->mRM, 16.0f);
  EXPECT_FLOAT_EQ(mgr.Params(4)->mCriticals, 2.0f);
  EXPECT_FALSE(mgr.HasRow(7)) << "Scatter 0 would divide the damage by zero";
  EXPECT_FLOAT_EQ(mgr.Params(24)->mPause, 0.8f);
  // Loading again returns the number of accepted rows: five in the table less FAR, NEGATIVE and
  // FLAT makes 3.
  EXPECT_EQ(mgr.LoadWeaponParams(), 3);
}

class Shots : public ::testing::Test {
 protected:
  FXMgr mMgr;
  FakeOwner mOwner;
};

// The fallbacks chain: a missing target takes the source, and a missing source takes the origin,
// so with both missing the target is the origin too.
TEST_F(Shots, MissingPointsFallBackToTheSourceAndTheOrigin) {
  const Vec3 at(3, 4, 5);
  const FXShot* a = mMgr.Fire(FX_MUZZLEFLASH, &at, nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(a->mTarget.x, 3.0f);
  EXPECT_FLOAT_EQ(a->mTarget.z, 5.0f);
  const FXShot* b = mMgr.Fire(FX_MUZZLEFLASH, nullptr, nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(b->mSource.x, 0.0f);
  EXPECT_FLOAT_EQ(b->mTarget.y, 0.0f);
  EXPECT_EQ(mMgr.Shots(), b) << "newest first";
}

TEST_F(Shots, AShotOfAFifthOfASecondGoesInTheUpdateItsTimeRunsOut) {
  const Vec3 from(0, 0, 0), to(1, 0, 0);
  mMgr.Fire(FX_MUZZLEFLASH, &from, &to, nullptr, 0);
  // Two steps of 0.1f add up to exactly 0.2f, so the second update reaches the duration with no
  // rounding gap, and reaching it is enough to end the shot.
  mMgr.Update(0.1f);
  EXPECT_EQ(mMgr.LiveCount(), 1);
  mMgr.Update(0.1f);
  EXPECT_EQ(mMgr.LiveCount(), 0);
}

TEST_F(Shots, AnInstantHitNeverStrikesInFlightAndLandsWhenItsTimeIsUp) {
  mOwner.instant = true;
  // A crossed unit is offered on purpose: if the shot asked about its path, it would find unit 5
  // and strike it.
  mOwner.crossed = 5;
  const Vec3 from(0, 0, 0), to(10, 0, 0);
  FXShot* s = mMgr.Fire(FX_LASER, &from, &to, &mOwner, 0);
  EXPECT_FLOAT_EQ(s->mDuration, 0.2f);
  mMgr.Update(0.1f);
  EXPECT_FALSE(s->mDone);
  EXPECT_EQ(mOwner.crossings, 0);
  // This update removes the shot, so s must not be read after it; the checks below use only the
  // owner and the manager.
  mMgr.Update(0.1f);
  EXPECT_TRUE(mOwner.strikes.empty());
  EXPECT_EQ(mMgr.LiveCount(), 0);
}

TEST_F(Shots, AStrikeInFlightLandsAtOnceAndTheBlastSparesTheStruckUnit) {
  mOwner.area = true;
  mOwner.crossed = 7;
  // Each entry is a distance and a unit. The list is out of order and has two units at distance 1,
  // to test both the sorting and the ties.
  mOwner.hostiles = {{3.0f, 11}, {1.0f, 12}, {2.0f, 13}, {1.0f, 14}};
  const Vec3 from(0, 0, 0), to(24, 0, 0);
  FXShot* s = mMgr.Fire(FX_ROCKETLAUNCHER, &from, &to, &mOwner, 0);
  EXPECT_FLOAT_EQ(s->mDuration, 2.0f) << "24 units at 12 a second";
  mMgr.Update(0.1f);
  EXPECT_TRUE(s->mDone);
  EXPECT_EQ(mOwner.askedExcluded, 7);
  EXPECT_FLOAT_EQ(mOwner.askedRadius, 8.0f) << "the rule's radius of AoE 4";
  // The struck unit takes the full factor, then each further unit takes 0.75 of the one before:
  // 0.75, 0.5625, 0.421875, 0.31640625. These are exact in binary, so the pairs can be compared
  // with ==.
  const std::vector<std::pair<int, float>> want = {
      {7, 1.0f}, {12, 0.75f}, {14, 0.5625f}, {13, 0.421875f}, {11, 0.31640625f}};
  EXPECT_EQ(mOwner.strikes, want) << "nearest first, ties in list order";
  // The shot is still alive after its impact, so a further update would repeat the strikes if
  // mDone did not hold them back.
  mMgr.Update(0.1f);
  EXPECT_EQ(mOwner.strikes.size(), want.size()) << "one impact only";
  EXPECT_EQ(mMgr.LiveCount(), 1) << "the rocket lingers";
}

TEST_F(Shots, AnAreaHitWithNobodyNearStrikesNobody) {
  mOwner.area = true;
  const Vec3 from(0, 0, 0), to(1, 0, 0);
  mMgr.Fire(FX_GRENADELAUNCHER, &from, &to, &mOwner, 0);
  // The step is long enough for the one-unit flight to end. The -1 below shows that the landing
  // did search for targets, with no struck unit to exclude.
  mMgr.Update(0.25f);
  EXPECT_TRUE(mOwner.strikes.empty());
  EXPECT_EQ(mOwner.askedExcluded, -1);
}

TEST_F(Shots, AWeaponThatGoesTakesItsShotsWithIt) {
  const Vec3 from(0, 0, 0), to(100, 0, 0);
  mMgr.Fire(FX_RIFLE, &from, &to, &mOwner, 0);
  mMgr.Fire(FX_MUZZLEFLASH, &from, &to, nullptr, 0);
  // Only shots holding this owner are dropped; the muzzle flash was fired without one and stays
  // until ClearShots.
  mMgr.ForgetOwner(&mOwner);
  EXPECT_EQ(mMgr.LiveCount(), 1);
  mMgr.ClearShots();
  EXPECT_EQ(mMgr.LiveCount(), 0);
}

TEST_F(Shots, FadeFallsOverTheLinger) {
  FXShot shot;
  shot.mDuration = 1.0f;
  shot.mLinger = 2.0f;
  shot.mElapsed = 0.5f;
  EXPECT_FLOAT_EQ(shot.FadeFactor(), 1.0f);
  // The fade starts when the duration ends: at 2.0 the shot is 1 second into a 2 second linger, so
  // half is left. With no linger the factor stays 1, which avoids a division by zero.
  shot.mElapsed = 2.0f;
  EXPECT_FLOAT_EQ(shot.FadeFactor(), 0.5f);
  shot.mLinger = 0.0f;
  EXPECT_FLOAT_EQ(shot.FadeFactor(), 1.0f);
}

TEST(PositionalSound, FullWithinFiftyUnitsAndThirtyDecibelsDownBeyondTwoHundredTen) {
  const Vec3 eye(0, 0, 0);
  EXPECT_EQ(PositionalVolumeOffset(eye, Vec3(40, 0, 0)), 0);
  // The offset is in hundredths of a decibel and falls linearly from 50 to 210 units: (130 - 50) /
  // 160 x 3000 = 1500.
  EXPECT_EQ(PositionalVolumeOffset(eye, Vec3(0, 130, 0)), -1500);
  EXPECT_EQ(PositionalVolumeOffset(eye, Vec3(0, 0, 500)), -3000);
  EXPECT_EQ(PlayPositionalSound(Vec3(0, 0, 0), 43), -1) << "no sound manager installed";
}

// The cues the sound links heard, and the stops.
std::vector<int> gPlayed;
// These outlive a test and the link lambdas write to them without captures, so SetUp has to empty
// both before each test.
std::vector<std::pair<int, int>> gStopped;

class SoundHeard : public ::testing::Test {
 protected:
  void SetUp() override {
    gPlayed.clear();
    gStopped.clear();
    FXSoundLinks links;
    links.eye = [] { return Vec3(0, 0, 0); };
    links.play = [](int cue, int) {
      gPlayed.push_back(cue);
      // The buffer number is the index of the cue just recorded, so the first sound gets 0, the
      // value a careless test for "no sound" would mistake for failure.
      return static_cast<int>(gPlayed.size()) - 1;  // the first buffer is 0
    };
    links.stop = [](int cue, int buffer) { gStopped.push_back({cue, buffer}); };
    SetFXSoundLinks(links);
  }
  // Empty links put back the state without sound, which the test expecting -1 from
  // PlayPositionalSound depends on.
  void TearDown() override { SetFXSoundLinks({}); }
};

// A loop is stopped by its buffer, buffer 0 included; -1 is no sound.
TEST_F(SoundHeard, ALoopIsStoppedByItsBufferEvenBufferZero) {
  EXPECT_EQ(PlayPositionalSound(Vec3(0, 0, 0), 30), 0);
  StopPositionalSound(30, 0);
  StopPositionalSound(30, -1);
  // No sound was started on this buffer, yet the stop is passed on: only the -1 is filtered out.
  StopPositionalSound(36, 4);
  EXPECT_EQ(gStopped, (std::vector<std::pair<int, int>>{{30, 0}, {36, 4}}));
}

// A fired shot plays its launch cue, then its fire cue, at its source.
TEST_F(SoundHeard, AFiredShotPlaysItsLaunchCueThenItsFireCue) {
  FXMgr mgr;
  const FXControl* control = mgr.GetControl(13);
  ASSERT_EQ(control->mCues[FXC_LAUNCH], 48);
  const Vec3 from(1, 2, 0), to(20, 2, 0);
  mgr.Fire(13, &from, &to, nullptr, 0);
  std::vector<int> expected = {48};
  // A cue of 0 or less means the type has no fire sound, so the expected list grows only when
  // there is one.
  if (control->mCues[FXC_FIRE] > 0) expected.push_back(control->mCues[FXC_FIRE]);
  EXPECT_EQ(gPlayed, expected);
}

TEST(Trails, TheFirstEmissionStartsASegmentAndNewPointsComeEveryTwentiethSecond) {
  FXShot shot;
  shot.mDuration = 5.0f;
  shot.mPosition = Vec3(1, 2, 3);
  FXTrail::EmitExhaust(shot, 0, 0.0f, 1.0f, 2.0f);
  // A segment needs two ends, so the first emission adds two points at once.
  ASSERT_EQ(FXTrail::Count(shot, 0), 2);
  EXPECT_FLOAT_EQ(shot.mTrails[0]->mNext->mPosition.y, 2.0f);
  // Only 0.04 s have passed since the last new point, less than the 0.05 s spacing. At 0.1 s the
  // spacing is exceeded and a third point is added.
  shot.mElapsed = 0.04f;
  FXTrail::EmitExhaust(shot, 0, 0.04f, 1.0f, 2.0f);
  EXPECT_EQ(FXTrail::Count(shot, 0), 2) << "the newest point is reused";
  shot.mElapsed = 0.1f;
  FXTrail::EmitExhaust(shot, 0, 0.06f, 1.0f, 2.0f);
  EXPECT_EQ(FXTrail::Count(shot, 0), 3);
  // The oldest point is 0.1 s old of a 1 s life: 2 x (1 - 0.81) + 0.25.
  const FXTrailPoint* oldest = shot.mTrails[0]->mNext->mNext;
  // The 0.81 is the square of the remaining life, 0.9, so the width here is 2 x 0.19 + 0.25 =
  // 0.63.
  EXPECT_NEAR(oldest->mWidth, 2.0f * (1.0f - 0.81f) + 0.25f, 1e-5f);
  // The live count is shared by all trails, so the test compares it before and after the release
  // and does not expect zero.
  const int live = FXTrail::LivePoints();
  FXTrail::ReleaseAll(shot);
  EXPECT_EQ(FXTrail::LivePoints(), live - 3);
  EXPECT_EQ(shot.mTrails[0], nullptr);
}

TEST(Trails, TheWidthFactorGrowsWithAge) {
  // The factor does not start from zero: a point of age 0 already has 0.2, so a fresh trail has
  // some width.
  EXPECT_FLOAT_EQ(TrailWidthFactor(1, 1.5f, 2.0f, 0.0f), 0.2f);
  EXPECT_FLOAT_EQ(TrailWidthFactor(1, 1.5f, 2.0f, 2.0f), 1.4f);
  EXPECT_FLOAT_EQ(TrailWidthFactor(0, 1.0f, 1.0f, 0.5f), 0.45f);
}

}  // namespace
