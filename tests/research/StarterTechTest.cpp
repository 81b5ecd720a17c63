// The starter tech tree as the game reads it from the packages the build
// made: every name the game looks up is there, the tree loads without a
// complaint, every item has its texts and every bonus names a real rule.

#include <gtest/gtest.h>

#include <set>

#include "PackedResearchFixture.h"
#include "research/ResearchTexts.h"
#include "research/TechItem.h"
#include "research/TechNames.h"
#include "strategy/rules/Rule.h"

namespace {

class StarterTechTest : public PackedResearchFixture {};

TEST_F(StarterTechTest, EveryNameTheGameLooksUpIsThere) {
  EXPECT_TRUE(MissingTechReports().empty());
  for (const std::string& name : NeededTechNames()) EXPECT_GE(FindTechIndex(name), 0) << name;
  for (int k = 0; k < kResourceCount; ++k) {
    ASSERT_GE(gResourceIndex[k], 0) << kResourceNames[k];
    EXPECT_EQ(TechAt(gResourceIndex[k])->mType, TT_RESOURCE) << kResourceNames[k];
  }
  EXPECT_EQ(mLog, "");  // no refused link, unknown name, missing text or flow column
}

TEST_F(StarterTechTest, TheTreeIsPlayable) {
  ASSERT_GT(TechCount(), 100);
  std::set<int> types;
  for (const TechItem* item : GetTechList()) {
    types.insert(item->mType);
    EXPECT_FALSE(item->mNote.empty()) << item->mName;
    EXPECT_FALSE(item->mDesc.empty()) << item->mName;
    if (item->mIndex == 0) continue;
    // Every item hangs in the tree, in one of the five branches, and is
    // offered no earlier than its prerequisites.
    EXPECT_FALSE(item->mParents.empty()) << item->mName;
    EXPECT_GE(item->mBranch, 0) << item->mName;
    EXPECT_LE(item->mBranch, 4) << item->mName;
    for (const TechItem* parent : item->mParents) EXPECT_LE(parent->mEnc, item->mEnc) << item->mName;
    if (item->mEnc >= 0) {
      EXPECT_GT(item->mResCost, 1.0f) << item->mName;
    }
    const bool built = item->mType != TT_RESOURCE && item->mType >= 0 && item->mType != TT_ABILITY &&
                       item->mType != TT_SIGNS && item->mType != TT_TACTIC;
    if (built) {
      EXPECT_FALSE(item->mIngredients.empty()) << item->mName;
    }
    if (item->mType == TT_WEAPON) {
      EXPECT_GE(item->mFX, 0) << item->mName;
    }
  }
  for (int t = 0; t < TT_COUNT; ++t) EXPECT_EQ(types.count(t), 1u) << TechTypeName(t);
  // The research screen's categories: the named subtrees took theirs.
  EXPECT_EQ(TechAt(FindTechIndex("Scout Drone"))->mCategory, 5);
  EXPECT_EQ(TechAt(FindTechIndex("Optic Graft"))->mCategory, 6);
  EXPECT_EQ(TechAt(FindTechIndex("Synth Muscle"))->mCategory, 7);
  EXPECT_EQ(TechAt(FindTechIndex("Wave"))->mCategory, 8);
  EXPECT_EQ(TechAt(FindTechIndex("Cedar"))->mPrimary, 0);
  EXPECT_EQ(TechAt(FindTechIndex("Raven"))->mPrimary, 3);
}

TEST_F(StarterTechTest, EveryBonusNamesARuleOfTheTable) {
  RuleRegistry registry;
  const int fixed = registry.Count();
  testing::internal::CaptureStderr();
  RegisterAllItemBonuses();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // every module's staff sum has a level table
  EXPECT_EQ(registry.Count(), fixed);
  int terms = 0;
  for (int id = 0; id < registry.Count(); ++id) terms += static_cast<int>(registry.RuleAt(id)->mTerms.size());
  EXPECT_GT(terms, 60);
  const TechItem* quarters = TechAt(FindTechIndex("Quarters"));
  EXPECT_EQ(quarters->mLevelMode, 3);
  EXPECT_EQ(quarters->GetLevelValue(1), 10);
}

TEST_F(StarterTechTest, ModuleItemsAndBaseModuleTextsMatch) {
  LoadCData();
  const CDatumRegistry& texts = CDatumRegistry::Get();
  for (const TechItem* item : GetTechList())
    if (item->mType == TT_MODULE) {
      EXPECT_GE(CDatumFindByName(item->mName), 0) << item->mName;
    }
  for (int i = 0; i < texts.CategoryCount(CDC_BASE_MODULES); ++i) {
    const CDatum* record = texts.CategoryRecord(CDC_BASE_MODULES, i);
    const TechItem* item = TechAt(FindTechIndex(record->mName));
    ASSERT_NE(item, nullptr) << record->mName;
    EXPECT_EQ(item->mType, TT_MODULE) << record->mName;
  }
}

}  // namespace
