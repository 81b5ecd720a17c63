// The research and sphere sections of the player's save: round trips under
// the version gates, and sections saved for another tech or sphere list, or
// cut short, that are refused with nothing changed.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "SphereFixture.h"
#include "core/files/SArc.h"
#include "research/TechItem.h"
#include "strategy/insights/Insight.h"

namespace {

// Four items and two spheres are built into the byte sizes, offsets and false counts below. Adding
// a row here means working all of those out again.
const std::vector<std::string> kTech = {
    "0,Ormhold,,,,,-2,,,,", "1,Drills,,,Engineering,0,0,,,,", "2,Rifle,Weapon,KINETIC,Engineering,1,0,,Drills,,",
    "3,Optics,,,Science,0,0,,,,",
};
const std::vector<std::string> kSpheres = {"0,Engineering,Engineering,,0,0,,,0,Tools.",
                                           "1,Science,Science,,1,0,,,0,Look."};

class ResearchSaveTest : public SphereFixture {
 protected:
  void SetUp() override {
    SphereFixture::SetUp();
    // SaveVersion is a global that Serialise obeys when writing and when reading. The old value is
    // kept and put back in TearDown, so that a version set by one test does not reach the next.
    mVersion = SaveVersion;
    SaveVersion = kCurrentSaveVersion;
    Write(kTech, kSpheres);
    Load();
    mResearch->ResetProgress();
  }
  void TearDown() override {
    SaveVersion = mVersion;
    SphereFixture::TearDown();
  }
  // Both sections: the research state writes the spheres after it.
  std::string Save() {
    // 4096 bytes are ample for these lists, whose current section takes 422. The string is then
    // cut to the cursor, so its size is exactly what was written and can be checked.
    std::string buffer(4096, '\0');
    SArc out(false, buffer.data(), buffer.size());
    mResearch->Serialise(out);
    EXPECT_FALSE(out.Failed());
    buffer.resize(out.Cursor());
    return buffer;
  }
  // The bytes are taken by value because the archive wants a pointer it may write through. Success
  // also requires that nothing is left over: unread bytes mean that reader and writer disagree on
  // the layout. This overload hides the fixture's Load without arguments, which SetUp still needs,
  // hence the using line below.
  bool Load(std::string bytes) {
    SArc in(true, bytes.data(), bytes.size());
    mResearch->Serialise(in);
    return !in.Failed() && in.Remaining() == 0;
  }
  using SphereFixture::Load;
  // The values differ from those Reset leaves, so a field that was not loaded shows up.
  void Play() {
    TechItem& rifle = Item("Rifle");
    rifle.SetResearched(true);
    rifle.mResearchProgress = 0.75f;
    rifle.mEquipMark = true;
    rifle.mBlueprint = 1.5f;
    rifle.mCostFactor = 0.8f;
    rifle.mDisplayedProgress = 1.25f;
    rifle.mBuiltCount = 6;
    rifle.mModificationCount = 2;
    rifle.mOptionFired = true;
    rifle.mResearchedAtEncounter = 4;
    rifle.mResearchedAtDay = 93.0f;
    rifle.mStock = 12.5f;
    rifle.mVisible = false;
    rifle.mCount = 3;
    Item("Optics").mLocked = false;
    mResearch->mCategoryUnlocked[3] = true;
    mResearch->mResearchCompletions = 17;
    mResearch->mCompletionFollow = 5;
    // Bit 30 belongs to the last of the 31 insights, the same one whose level is set below, so the
    // far end of both the mask and the levels is covered.
    mResearch->mInsightMask = 0x40000005u;
    mResearch->mInsightLevels[30] = 4;
    Sphere("Science").mPriority = 4;
    Sphere("Engineering").mNew = false;
  }
  // The fields checked here are in the oldest version tested, apart from the mask, which starts
  // with 107. Fields with other gates are checked by the callers.
  void ExpectPlayed(bool version107) {
    const TechItem& rifle = Item("Rifle");
    EXPECT_TRUE(rifle.mResearched);
    EXPECT_EQ(rifle.mResearchProgress, 0.75f);
    EXPECT_EQ(rifle.mBlueprint, 1.5f);
    EXPECT_EQ(rifle.mCostFactor, 0.8f);
    EXPECT_EQ(rifle.mDisplayedProgress, 1.25f);
    EXPECT_EQ(rifle.mBuiltCount, 6);
    EXPECT_EQ(rifle.mModificationCount, 2);
    EXPECT_TRUE(rifle.mOptionFired);
    EXPECT_EQ(rifle.mResearchedAtEncounter, 4);
    EXPECT_EQ(rifle.mResearchedAtDay, 93.0f);
    EXPECT_EQ(rifle.mStock, 12.5f);
    EXPECT_FALSE(rifle.mVisible);
    EXPECT_EQ(rifle.mCount, 3);
    EXPECT_FALSE(Item("Optics").mLocked);
    EXPECT_EQ(mResearch->mInsightMask, version107 ? 0x40000005u : 0u);
  }
  // Everything but the research state back to a new game.
  void Reset() {
    // A value left over from Play would pass for a loaded one, so this must run between saving and
    // loading. A field newly added to Play needs its starting value restored here too.
    mResearch->ResetProgress();
    ResearchSphere::ResetAll();
    for (TechItem* item : GetTechList()) {
      item->mEquipMark = false;
      item->mVisible = true;
      item->mCount = 0;
      item->mBlueprint = 0.0f;
      item->mCostFactor = 1.0f;
      item->mDisplayedProgress = 0.0f;
    }
  }

  int mVersion = 0;
};

}  // namespace

TEST_F(ResearchSaveTest, TheCurrentVersionRoundTripsEveryField) {
  Play();
  const std::string saved = Save();
  // Count, four items of 20 + 44 bytes, flags, two counters, mask, 31 levels
  // with their count, then two spheres of 5 bytes with their count.
  EXPECT_EQ(saved.size(), 4u + 4 * 64 + 4 + 8 + 8 + 4 + 124 + 4 + 10);
  Reset();
  ASSERT_TRUE(Load(saved));
  ExpectPlayed(true);
  EXPECT_TRUE(Item("Rifle").mEquipMark);
  EXPECT_TRUE(mResearch->mCategoryUnlocked[3]);
  EXPECT_EQ(mResearch->mResearchCompletions, 17);
  EXPECT_EQ(mResearch->mCompletionFollow, 5);
  EXPECT_EQ(mResearch->mInsightLevels[30], 4);
  EXPECT_EQ(Sphere("Science").mPriority, 4);
  EXPECT_FALSE(Sphere("Engineering").mNew);
  EXPECT_TRUE(Sphere("Science").mNew);
  // Saving again must give the same bytes, which also covers saved fields that have no check of
  // their own.
  EXPECT_EQ(Save(), saved);
}

TEST_F(ResearchSaveTest, OlderVersionsLeaveOutTheirLaterFields) {
  // Before 125 an item takes 63 bytes, one less for the missing equip mark. The 12 are 4 bytes of
  // flags and two counters of 4, the 128 are a count and 31 levels of 4, the 8 are the mask, and
  // the 14 are a count and two spheres of 5. Version 106 thus comes to 4 + 252 + 12 + 128 = 396
  // bytes.
  const struct {
    int version;
    size_t size;
    bool flags, mask, levels, spheres;
  } kVersions[] = {
      {102, 4 + 4 * 63, false, false, false, false},
      {106, 4 + 4 * 63 + 12 + 128, true, false, true, false},
      {107, 4 + 4 * 63 + 12 + 8 + 128, true, true, true, false},
      {124, 4 + 4 * 63 + 12 + 8 + 128 + 14, true, true, true, true},
  };
  for (const auto& v : kVersions) {
    SCOPED_TRACE(v.version);
    Reset();
    Play();
    // The version stays set through both Save and Load, because the section itself is read by the
    // same gates. Raising it between the two would shift the fields.
    SaveVersion = v.version;
    const std::string saved = Save();
    EXPECT_EQ(saved.size(), v.size);
    Reset();
    ASSERT_TRUE(Load(saved));
    ExpectPlayed(v.mask);
    EXPECT_FALSE(Item("Rifle").mEquipMark);  // from version 125
    EXPECT_EQ(mResearch->mCategoryUnlocked[3], v.flags);
    EXPECT_EQ(mResearch->mResearchCompletions, v.flags ? 17 : 0);
    EXPECT_EQ(mResearch->mInsightLevels[30], v.levels ? 4 : 0);
    // Without a sphere section the priority keeps the 2 that the reset gave it.
    EXPECT_EQ(Sphere("Science").mPriority, v.spheres ? 4 : 2);
  }
}

TEST_F(ResearchSaveTest, ASectionForAnotherListOrCutShortIsRefusedWithNothingChanged) {
  Play();
  const std::string saved = Save();
  Reset();
  // These two marks make the state differ from a plain new game as well as from the saved one. A
  // refused load that resets the state or applies part of it therefore changes the bytes of the
  // next Save.
  Item("Drills").mResearchProgress = 0.5f;
  Sphere("Engineering").mPriority = 1;
  const std::string before = Save();

  // Overwrites four bytes of a fresh copy, so the cases do not build on one another.
  auto withInt = [&](size_t at, int32_t value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // The spheres close the section: a count of 4 bytes and two spheres of 5 make the last 14.
  const size_t sphereCountAt = saved.size() - 14;
  // The first sphere starts 4 bytes after the count and its priority one byte later, hence the +
  // 5. Byte 100 lies 32 bytes into the second item, as the first ends at 68. The cut in the levels
  // falls at 300, four levels past their start at 284. The cut in the spheres comes after every
  // item has been read, so items must not be applied before the whole section has passed.
  const std::vector<std::pair<const char*, std::string>> kHostile = {
      {"more items", withInt(0, 5)},
      {"fewer items", withInt(0, 3)},
      {"a huge count", withInt(0, 0x7fffffff)},
      {"a negative count", withInt(0, -1)},
      {"more spheres", withInt(sphereCountAt, 3)},
      {"fewer spheres", withInt(sphereCountAt, 1)},
      {"a priority past Urgent", withInt(sphereCountAt + 5, 9)},
      {"cut inside an item", saved.substr(0, 100)},
      {"cut inside the levels", saved.substr(0, 4 + 4 * 64 + 40)},
      {"cut inside the spheres", saved.substr(0, saved.size() - 3)},
  };
  for (const auto& [what, bytes] : kHostile) {
    EXPECT_FALSE(Load(bytes)) << what;
    EXPECT_EQ(Save(), before) << what;
  }
}

// Numbers that pass the section's shape but that the game never writes: a
// stock of no number or past the stock's limit (its whole count is cast to
// an int), a progress of no number, and insight levels below 0 or above
// their insight's top level. Each is refused with nothing changed; the
// limits themselves load.
TEST_F(ResearchSaveTest, NumbersTheGameNeverWritesAreRefusedWithNothingChanged) {
  std::vector<Insight>& insights = GetInsights();
  // The upper bound of a level comes from its insight's mMaxLevel, so the list must be filled for
  // the test: with a top of 5, level 5 loads and 6 is refused. The list is global and is emptied
  // again at the end.
  insights.assign(kInsightCount, Insight());
  for (int i = 0; i < kInsightCount; ++i) insights[size_t(i)].mId = i, insights[size_t(i)].mMaxLevel = 5;
  Reset();
  Item("Drills").mStock = 3.0f;
  const std::string before = Save();

  const float nan = std::nanf("");
  const struct {
    const char* what;
    float stock, progress;
    int32_t level;
    bool loads;
  } kCases[] = {
      {"a stock of no number", nan, 0.5f, 2, false},
      {"a stock past the limit", 1.5e9f, 0.5f, 2, false},
      {"a debt past the limit", -1e30f, 0.5f, 2, false},
      {"an infinite stock", INFINITY, 0.5f, 2, false},
      {"a progress of no number", 12.0f, nan, 2, false},
      {"an insight level of INT_MIN", 12.0f, 0.5f, INT32_MIN, false},
      {"an insight level of -1", 12.0f, 0.5f, -1, false},
      {"an insight level over its top", 12.0f, 0.5f, 6, false},
      {"the stock's limit and the top level", 1.0e9f, 0.5f, 5, true},
      {"a debt and level 0", -250.0f, 0.5f, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Play();
    // The case's values replace those of Play just before saving. Save writes them as they are;
    // the refusal is the loader's work.
    Item("Rifle").mStock = c.stock;
    Item("Rifle").mResearchProgress = c.progress;
    mResearch->mInsightLevels[17] = c.level;
    const std::string saved = Save();
    Reset();
    // Rebuilds exactly the state that was captured in before, so that a refused load can be judged
    // by comparing the bytes.
    Item("Drills").mStock = 3.0f;
    mResearch->mInsightLevels[17] = 0;
    EXPECT_EQ(Load(saved), c.loads);
    if (c.loads) {
      EXPECT_EQ(Item("Rifle").mStock, c.stock);
      EXPECT_EQ(Item("Rifle").StockCount(), static_cast<int>(c.stock));
      EXPECT_EQ(mResearch->mInsightLevels[17], c.level);
    } else {
      EXPECT_EQ(Save(), before);
    }
  }
  ClearInsights();
}

// Gains and spending stop at the stock's limit, so the game never writes a
// stock its own loader refuses, and the whole count stays an int.
TEST_F(ResearchSaveTest, StocksStopAtTheirLimit) {
  TechItem& drills = Item("Drills");
  drills.mStock = 9.9e8f;
  // 9.9e8 + 5.0e8 would be 1.49e9 and stops at 1e9. Spending 3.0e9 from there would leave -2e9 and
  // stops at -1e9, so debts are allowed down to the same size.
  drills.AddAmount(5.0e8f, FLOW_GAIN_MISC);
  EXPECT_EQ(drills.mStock, kMaxStock);
  EXPECT_EQ(drills.StockCount(), 1000000000);
  drills.AddAmount(-3.0e9f, FLOW_SPEND_BUILD);
  EXPECT_EQ(drills.mStock, -kMaxStock);
  EXPECT_EQ(drills.StockCount(), -1000000000);
  // Casting such a value to an int is undefined in C++, so StockCount has to catch it first and
  // answers 0. An ordinary stock loses its fraction: 41.75 counts as 41.
  drills.mStock = std::nanf("");
  EXPECT_EQ(drills.StockCount(), 0);
  drills.mStock = 41.75f;
  EXPECT_EQ(drills.StockCount(), 41);
}
