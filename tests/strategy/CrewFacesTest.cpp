// The face record a crew member hands to the portrait service: ids and seeds
// from the member and its identity, the body's machine and synthetic parts,
// the Sign, and the face-tile flag going both ways.

#include <gtest/gtest.h>

#include <tuple>

#include "imaging/faces/CrewFace.h"
#include "platform/os/CRand.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewFaces.h"
#include "strategy/crew/Identity.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

auto Fields(const CrewFace& f) {
  return std::make_tuple(f.mId, f.mFaceSeed, f.mFaceSheetIndex, f.mFaceSet, f.mFaceTile, f.mTattoo, f.mCyberFlags,
                         f.mSynthMask, f.mSynthEyes, f.mVeins, f.mSynthFraction, f.mSynthHue);
}

class CrewFacesTest : public ::testing::Test {
 protected:
  TechListBuilder mTech;
  int Limb(const char* name, int flag, int slotClass) {
    TechItem& item = mTech.Add(name, TT_ROBOTICS, Bit(flag));
    item.mSlotClass = slotClass;
    item.mPrimary = 100;
    return item.mIndex;
  }
};

TEST_F(CrewFacesTest, TwoMembersGiveTheirOwnRecordsAndOneMemberTheSameTwice) {
  // A man with a machine arm and the Sign of row 3, his atlas tile waiting.
  CUnit man(3, -1);
  man.mFaceId = 12;
  man.mIdentity->mFaceId = 40;
  man.mIdentity->mSex = 0;
  man.mIdentity->mLookPatterns = {0x10, 0x20, 0x40, 0x80};
  man.mSlots[19].mContent = Limb("Robot Arm", TF_ROBO, 19);
  TechItem& sign = mTech.Add("Sign of Dust", TT_SIGNS);
  sign.mPrimary = 3;
  man.mSlots[kSignSlot].mContent = sign.mIndex;
  man.mFaceTile = true;

  // A woman whose five limbs are all synthetic, the eye among them.
  CUnit woman(8, -1);
  woman.mFaceId = 41;
  woman.mIdentity->mFaceId = 41;
  woman.mIdentity->mSex = 1;
  woman.mIdentity->mTint = 0.75f;
  woman.mIdentity->mLookValue = 2;
  for (int slot = 15; slot < 20; ++slot) woman.mSlots[slot].mContent = Limb("Synth", TF_SYNTH, slot);

  const CrewFace m = CrewFaceOf(man);
  EXPECT_EQ(m.mId, 3);
  EXPECT_EQ(m.mFaceSeed, 12);
  EXPECT_EQ(m.mFaceSheetIndex, 40);  // the identity record's, not the member's
  EXPECT_EQ(m.mFaceSet, 0);
  EXPECT_TRUE(m.mFaceTile);
  EXPECT_EQ(m.mTattoo, 3);
  EXPECT_EQ(m.mCyberFlags, 0x11);  // pattern 0x10 of two pairs, bit 0 for slot 19
  EXPECT_EQ(m.mSynthMask, 0);
  EXPECT_FALSE(m.mSynthEyes);
  EXPECT_EQ(m.mVeins, 0.0f);
  EXPECT_EQ(m.mSynthFraction, 0.0f);

  const CrewFace w = CrewFaceOf(woman);
  EXPECT_EQ(w.mId, 8);
  EXPECT_EQ(w.mFaceSeed, 41);
  EXPECT_EQ(w.mFaceSheetIndex, 41);
  EXPECT_EQ(w.mFaceSet, 1);
  EXPECT_FALSE(w.mFaceTile);
  EXPECT_EQ(w.mTattoo, -1);
  EXPECT_EQ(w.mCyberFlags, 0);
  EXPECT_EQ(w.mSynthMask, 255);
  EXPECT_TRUE(w.mSynthEyes);
  EXPECT_FLOAT_EQ(w.mVeins, 0.75f);
  EXPECT_FLOAT_EQ(w.mSynthFraction, 1.0f);
  EXPECT_EQ(w.mSynthHue, 2.0f);

  EXPECT_NE(Fields(m), Fields(w));
  EXPECT_EQ(Fields(CrewFaceOf(man)), Fields(m));
  EXPECT_EQ(Fields(CrewFaceOf(woman)), Fields(w));

  // The service clears the flag on the record; the member keeps it cleared.
  CrewFace redrawn = m;
  redrawn.mFaceTile = false;
  KeepFaceTile(man, redrawn);
  EXPECT_FALSE(man.mFaceTile);
  EXPECT_FALSE(CrewFaceOf(man).mFaceTile);
}

// A partly synthetic member: the shown pieces come from a shuffle, which must
// not change from one record to the next nor move the game's C generator.
TEST_F(CrewFacesTest, PartlySyntheticMemberKeepsItsPiecesAndTheGeneratorItsPlace) {
  CUnit member(5, -1);
  member.mFaceId = 9;
  member.mIdentity->mTint = 0.5f;
  const int synth = Limb("Synth", TF_SYNTH, 17);
  for (int slot : {16, 17, 18}) member.mSlots[slot].mContent = synth;

  os::CSRand(77);
  const int first = os::CRand();
  os::CSRand(77);
  const CrewFace a = CrewFaceOf(member);
  EXPECT_EQ(os::CRand(), first);
  const CrewFace b = CrewFaceOf(member);
  EXPECT_EQ(__builtin_popcount(uint32_t(a.mSynthMask)), 4);  // trunc(8 x 3 / 5)
  EXPECT_EQ(a.mSynthMask, b.mSynthMask);
  EXPECT_FLOAT_EQ(a.mSynthFraction, 0.6f);
  EXPECT_FLOAT_EQ(a.mVeins, 0.3f);
  EXPECT_FALSE(a.mSynthEyes);
}

// The face shows the limbs' augmentations and the Sign's tattoo, so a change
// of those slots' content asks for the atlas tile to be redrawn; equipment,
// abilities and perks leave the face alone, and so does content put back
// unchanged.
TEST_F(CrewFacesTest, ANewLimbOrSignMarksTheFaceForRedrawingAndNothingElseDoes) {
  const int arm = Limb("Robot Arm", TF_ROBO, 17);
  const int eye = Limb("Synth Eye", TF_SYNTH, 15);
  TechItem& sign = mTech.Add("Sign of Dust", TT_SIGNS);
  sign.mPrimary = 3;
  sign.mSlotClass = kSignSlot;
  TechItem& rifle = mTech.Add("Rifle", TT_WEAPON);
  rifle.mSlotClass = 0;
  enum Way { PUT, CLEAR, PLAIN };
  struct Case {
    const char* what;
    int slot;
    int before;  // the slot's content first
    Way way;
    int code;
    bool redraw;
  } cases[] = {
      {"an arm fitted", 17, -1, PUT, arm, true},
      {"an eye fitted", 15, -1, PLAIN, eye, true},
      {"the Sign given", kSignSlot, -1, PUT, sign.mIndex, true},
      {"the Sign taken off", kSignSlot, sign.mIndex, CLEAR, -1, true},
      {"an arm taken off", 17, arm, PUT, -1, true},
      {"the same eye again", 15, eye, PLAIN, eye, false},
      {"an empty leg emptied", 18, -1, PLAIN, -1, false},
      {"a rifle carried", 0, -1, PUT, rifle.mIndex, false},
      {"a perk learnt", 12, -1, PUT, 2001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CUnit member(4, -1);
    member.mSlots[c.slot].mContent = c.before;
    ASSERT_FALSE(member.mFaceTile);
    if (c.way == PUT) member.PutInSlot(c.slot, c.code);
    if (c.way == CLEAR) member.ClearSlot(c.slot);
    if (c.way == PLAIN) member.StoreInSlotPlain(c.slot, c.code);
    EXPECT_EQ(member.mSlots[c.slot].mContent, c.code);
    EXPECT_EQ(member.mFaceTile, c.redraw);
  }
}

}  // namespace
