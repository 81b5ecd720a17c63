// The stat arithmetic: hit points, the attribute-driven skill figures, the
// job measures, and RecalcStats with augmentations, Signs and training.

#include <gtest/gtest.h>

#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

void SetAttributes(StatBlock& s, float str, float dex, float intel) {
  s[ST_STR].Current() = str;
  s[ST_DEX].Current() = dex;
  s[ST_INT].Current() = intel;
}

// A crew member with no identity row and the given attribute bases.
struct Bare {
  CUnit unit{0, -1};
  explicit Bare(float str = 40, float dex = 50, float intel = 70, int level = 1) {
    unit.mStats[ST_STR][2] = str;
    unit.mStats[ST_DEX][2] = dex;
    unit.mStats[ST_INT][2] = intel;
    unit.mLevel = level;
    unit.RecalcStats();
  }
};

TEST(CrewStats, BaseHitPointsSpanTheLevelBands) {
  StatBlock s;
  EXPECT_FLOAT_EQ(BaseHitPoints(s, 1), 18.0f);
  SetAttributes(s, 200, 200, 0);
  EXPECT_FLOAT_EQ(BaseHitPoints(s, 1), 45.0f);
  EXPECT_FLOAT_EQ(BaseHitPoints(s, 9), 157.0f);
  SetAttributes(s, 120, 60, 0);
  EXPECT_FLOAT_EQ(BaseHitPoints(s, 5), 71.5f);
}

TEST(CrewStats, SkillFiguresFollowTheWeightTables) {
  StatBlock s;
  SetAttributes(s, 40, 50, 70);
  EXPECT_NEAR(SkillFactor(s, ST_RESEARCH), 122.873987f, 1e-3);
  EXPECT_NEAR(AttributePotential(s, ST_RESEARCH), 104.032299f, 1e-3);
  EXPECT_NEAR(SkillFactor(s, ST_HEAVY), 106.880743f, 1e-3);
  EXPECT_NEAR(AttributePotential(s, ST_HEAVY), 78.927518f, 1e-3);
  SetAttributes(s, 200, 200, 200);
  for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
    EXPECT_LE(SkillFactor(s, j), 200.0f);
    EXPECT_LE(AttributePotential(s, j), 200.0f);
  }
}

TEST(CrewStats, JobMeasures) {
  StatBlock s;
  float score = -1;
  EXPECT_EQ(BestJob(s, &score), 0);
  EXPECT_EQ(score, 0.0f);

  s[ST_LIGHT][6] = 30, s[ST_LIGHT][7] = 60;
  s[ST_PSI][6] = 90, s[ST_PSI][7] = 90;  // ignored until psi is discovered
  s[ST_MEDICAL][6] = 24, s[ST_MEDICAL][7] = 45;
  EXPECT_FLOAT_EQ(CrewSkillForJob(s, JOB_SOLDIER), 40.0f);
  EXPECT_FLOAT_EQ(CrewSkillForJob(s, JOB_MEDICAL), 31.0f);
  EXPECT_EQ(CrewSkillForJob(s, 7), 0.0f);
  EXPECT_FLOAT_EQ(JobSuitability(s, JOB_MEDICAL), 46.5f);
  EXPECT_EQ(BestJob(s, &score), JOB_MEDICAL);
  EXPECT_FLOAT_EQ(score, 46.5f);
  EXPECT_FLOAT_EQ(BestJobSkill(s), 40.0f);
}

class RecalcTest : public ::testing::Test {
 protected:
  TechListBuilder mTech;
  TechItem& Limb(const char* name, int flag, int slotClass, int primary = 100) {
    TechItem& item = mTech.Add(name, TT_ROBOTICS, Bit(flag));
    item.mSlotClass = slotClass;
    item.mPrimary = primary;
    return item;
  }
  void FitAll(CUnit& unit, int flag) {
    for (int slot = 15; slot < 20; ++slot) unit.mSlots[slot].mContent = Limb("limb", flag, slot).mIndex;
  }
};

TEST_F(RecalcTest, PlainBodyHasOrganicStealthAndVisionAtTheirBases) {
  Bare bare;
  const StatBlock& s = bare.unit.mStats;
  EXPECT_EQ(s.Value(ST_ORGANIC), 100.0f);
  EXPECT_EQ(s.Value(ST_STEALTH), 50.0f);
  EXPECT_EQ(s.Value(ST_VISION), 50.0f);
  // MaxHP is worked out before the attributes, from their previous values.
  EXPECT_FLOAT_EQ(s.Value(ST_MAXHP), 18.0f);
  EXPECT_EQ(s.Value(ST_INT), 70.0f);
  bare.unit.RecalcStats();
  EXPECT_FLOAT_EQ(s.Value(ST_MAXHP), 23.85f);
  // Talent 0: the current skill is a third of the attribute potential and
  // the maximum adds the potential's square term and a quarter of the current.
  EXPECT_NEAR(s[ST_RESEARCH][4], 104.032299f, 1e-3);
  EXPECT_NEAR(s[ST_RESEARCH][6], 34.677433f, 1e-3);
  EXPECT_NEAR(s[ST_RESEARCH][7], 79.422522f, 1e-3);
}

TEST_F(RecalcTest, AllRoboticLimbsGiveTheRoboticValues) {
  Bare bare;
  FitAll(bare.unit, TF_ROBO);
  bare.unit.RecalcStats();
  const StatBlock& s = bare.unit.mStats;
  EXPECT_FLOAT_EQ(s.Value(ST_ORGANIC), 0.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_MAXHP), 110.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_VISION), 110.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_STR), 180.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_DEX), 140.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_INT), 160.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_STEALTH), 25.0f);
}

TEST_F(RecalcTest, SyntheticLimbsHalveTheOrganicShareAndRaiseTheBases) {
  Bare bare;
  FitAll(bare.unit, TF_SYNTH);
  bare.unit.RecalcStats();
  const StatBlock& s = bare.unit.mStats;
  EXPECT_FLOAT_EQ(s.Value(ST_ORGANIC), 50.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_STEALTH), 75.0f);
  EXPECT_FLOAT_EQ(s.Value(ST_VISION), 125.0f);           // (1 + 1) x 50 + 25
  EXPECT_FLOAT_EQ(s.Value(ST_STR), (40 + 20) * 1.4f);     // (base + 20) x (1 + 0.4)
  EXPECT_FLOAT_EQ(s.Value(ST_INT), (70 + 20) * 1.6f);
}

TEST_F(RecalcTest, SignRowZeroAddsPsiPotentialScaledByTheOrganicShare) {
  TechItem& sign = mTech.Add("Sign of the Storm", TT_SIGNS);
  sign.mPrimary = 0;
  Bare plain;
  Bare signed_;
  signed_.unit.mSlots[kSignSlot].mContent = sign.mIndex;
  signed_.unit.RecalcStats();
  // Row 0 also moves the attributes (-10 STR, +40 INT), which moves the
  // attribute potential; the Sign's pair is what remains on top of that.
  Bare moved(30, 50, 110);
  EXPECT_NEAR(signed_.unit.mStats[ST_PSI][4] - moved.unit.mStats[ST_PSI][4], 60.0f, 1e-3);
  EXPECT_GT(signed_.unit.mStats[ST_PSI][6], plain.unit.mStats[ST_PSI][6]);
  EXPECT_GT(signed_.unit.mStats[ST_PSI][7], plain.unit.mStats[ST_PSI][7]);

  Bare half;
  FitAll(half.unit, TF_SYNTH);
  half.unit.RecalcStats();
  const float withoutSign = half.unit.mStats[ST_PSI][4];
  const float strWithout = half.unit.mStats.Value(ST_STR);
  half.unit.mSlots[kSignSlot].mContent = sign.mIndex;
  half.unit.RecalcStats();
  // o = 0.5: STR gets -10 x 0.5 before the synthetic factor.
  EXPECT_FLOAT_EQ(half.unit.mStats.Value(ST_STR), strWithout - 5.0f * 1.4f);
  Bare halfMoved(35, 50, 90);
  FitAll(halfMoved.unit, TF_SYNTH);
  halfMoved.unit.RecalcStats();
  EXPECT_NEAR(half.unit.mStats[ST_PSI][4] - halfMoved.unit.mStats[ST_PSI][4], 30.0f, 1e-3);
  EXPECT_NE(withoutSign, half.unit.mStats[ST_PSI][4]);
}

TEST_F(RecalcTest, HealthFollowsAChangedMaximumOnlyAcrossWholeNumbers) {
  Bare bare(0, 0, 0);  // MaxHP comes out at 18
  CUnit& u = bare.unit;
  u.mStats[ST_MAXHP].Current() = 9.0f;
  u.mStats[ST_HEALTH].Current() = 4.5f;
  u.RecalcStats();
  EXPECT_FLOAT_EQ(u.mStats.Value(ST_MAXHP), 18.0f);
  EXPECT_FLOAT_EQ(u.mStats.Value(ST_HEALTH), 9.0f);  // ratio 0.5 kept

  u.mStats[ST_MAXHP].Current() = 18.4f;
  u.mStats[ST_HEALTH].Current() = 5.0f;
  u.RecalcStats();
  EXPECT_FLOAT_EQ(u.mStats.Value(ST_HEALTH), 5.0f);  // same whole number: untouched

  u.mStats[ST_HEALTH].Current() = 40.0f;
  u.RecalcStats();
  EXPECT_FLOAT_EQ(u.mStats.Value(ST_HEALTH), 18.0f);  // never above the maximum

  // A maximum that grows within its whole number leaves health alone too:
  // 18 + 27 x 10 / 300 = 18.9 over 18.2.
  Bare strong(10, 0, 0);
  CUnit& v = strong.unit;
  v.RecalcStats();
  ASSERT_NEAR(v.mStats.Value(ST_MAXHP), 18.9f, 1e-4);
  v.mStats[ST_MAXHP].Current() = 18.2f;
  v.mStats[ST_HEALTH].Current() = 9.1f;
  v.RecalcStats();
  EXPECT_FLOAT_EQ(v.mStats.Value(ST_HEALTH), 9.1f);  // not 18.9 x 0.5
  v.mStats[ST_MAXHP].Current() = 17.8f;
  v.mStats[ST_HEALTH].Current() = 8.9f;
  v.RecalcStats();
  EXPECT_FLOAT_EQ(v.mStats.Value(ST_HEALTH), 9.45f);  // across 18: the ratio 0.5 is kept
}

// Half the experience of level 9 in one job moves each skill by W / 18 of
// the way from its figure to its maximum, W the job's weight in ninths.
TEST_F(RecalcTest, EachJobTrainsEachSkillByItsWeight) {
  const int weights[8][5] = {{9, 3, 4, 2, 4}, {9, 4, 5, 2, 2}, {9, 5, 3, 3, 3}, {9, 2, 2, 3, 3},
                             {1, 1, 1, 5, 9}, {2, 5, 9, 1, 1}, {1, 2, 2, 9, 5}, {2, 9, 5, 2, 2}};
  Bare untrained;
  for (int job = 0; job < JOB_COUNT; ++job) {
    Bare bare;
    bare.unit.mJobXp[job] = 150000.0f;
    bare.unit.RecalcStats();
    for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
      const float from = untrained.unit.mStats[j][6], to = untrained.unit.mStats[j][7];
      ASSERT_GT(to - from, 1.0f) << j;
      const float t = (bare.unit.mStats[j][6] - from) / (to - from);
      EXPECT_NEAR(t * 18.0f, static_cast<float>(weights[j - ST_LIGHT][job]), 1e-2) << "skill " << j << " job " << job;
    }
  }
}

TEST_F(RecalcTest, JobExperiencePullsSkillsTowardsTheirMaximum) {
  struct Case {
    int job;
    float xp;
    float research;
  } cases[] = {
      {JOB_RESEARCH, 300000, 79.422522f},  // weight 9/9: at the maximum
      {JOB_RESEARCH, 600000, 79.422522f},  // capped at the maximum
      {JOB_SOLDIER, 150000, 37.163271f},   // weight 1/9, half the span
      {JOB_SOLDIER, 300000, 39.649110f},
      {JOB_MEDICAL, 0, 34.677433f},
  };
  for (const Case& c : cases) {
    Bare bare;
    bare.unit.mJobXp[c.job] = c.xp;
    bare.unit.RecalcStats();
    EXPECT_NEAR(bare.unit.mStats[ST_RESEARCH][6], c.research, 1e-3) << c.job << " " << c.xp;
  }
}

TEST_F(RecalcTest, EverySkillStaysWithinRange) {
  Bare bare(200, 200, 200, 9);
  FitAll(bare.unit, TF_SYNTH);
  for (float& share : bare.unit.mJobXp) share = 1e7f;
  bare.unit.RecalcStats();
  for (int n = 0; n < ST_COUNT; ++n) {
    EXPECT_GE(bare.unit.mStats.Value(n), 0.0f) << n;
    EXPECT_LE(bare.unit.mStats.Value(n), 200.0f) << n;
  }
}

TEST_F(RecalcTest, ItemStatMarksShowWhatAnItemRaises) {
  TechItem& eye = Limb("Optic", TF_ROBO, 15, 100);
  TechItem& sign = mTech.Add("Sign of Iron", TT_SIGNS);
  sign.mPrimary = 2;
  bool marks[16];
  ItemStatMarks(eye.mIndex, marks);
  EXPECT_TRUE(marks[ST_VISION]);
  ItemStatMarks(sign.mIndex, marks);
  EXPECT_TRUE(marks[ST_HEAVY]);
  EXPECT_TRUE(marks[ST_ENERGY]);
  EXPECT_FALSE(marks[ST_VISION]);
  EXPECT_FALSE(marks[ST_LIGHT]);
}

}  // namespace

#include "strategy/crew/CrewLook.h"
#include "strategy/crew/Identity.h"

namespace {

TEST_F(RecalcTest, LookDataOfTheBody) {
  CUnit u(0, -1);
  EXPECT_EQ(RoboticLookCode(u), 0);
  EXPECT_EQ(SignRow(u), -1);
  const int arm = Limb("Robot Arm", TF_ROBO, 19).mIndex;
  const int eye = Limb("Robot Eye", TF_ROBO, 15).mIndex;
  u.mSlots[19].mContent = arm;
  EXPECT_EQ(RoboticLookCode(u), 1);  // no look patterns: the extra mask alone
  u.mIdentity->mLookPatterns = {0x10, 0x20, 0x40, 0x80};  // two pairs
  // count 1, two pairs: table position 11 gives 0, entry 0
  EXPECT_EQ(RoboticLookCode(u), 0x11);
  u.mSlots[15].mContent = eye;
  EXPECT_EQ(RoboticLookCode(u), 0x21);  // the head moves to entry 1
  for (int slot : {16, 17, 18}) u.mSlots[slot].mContent = arm;
  EXPECT_EQ(RoboticLookCode(u), 511);

  TechItem& sign = mTech.Add("Sign of Dust", TT_SIGNS);
  sign.mPrimary = 3;
  u.mSlots[kSignSlot].mContent = sign.mIndex;
  EXPECT_EQ(SignRow(u), 3);

  CUnit s(0, -1);
  s.mIdentity->mTint = 0.8f;
  uint32_t bits;
  bool head;
  float tint, share;
  int32_t value;
  SyntheticLook(s, bits, head, tint, share, value);
  EXPECT_EQ(bits, 0u);
  const int synth = Limb("Synth Leg", TF_SYNTH, 17).mIndex;
  const int synthEye = Limb("Synth Eye", TF_SYNTH, 15).mIndex;
  s.mSlots[17].mContent = synth;
  s.mSlots[18].mContent = synth;
  s.mSlots[15].mContent = synthEye;
  SyntheticLook(s, bits, head, tint, share, value);
  EXPECT_TRUE(head);
  EXPECT_FLOAT_EQ(share, 0.6f);
  EXPECT_FLOAT_EQ(tint, 0.48f);
  EXPECT_EQ(__builtin_popcount(bits), 4);  // trunc(8 x 0.6)
  for (int slot : {16, 19}) s.mSlots[slot].mContent = synth;
  SyntheticLook(s, bits, head, tint, share, value);
  EXPECT_EQ(bits, 255u);
}

}  // namespace
