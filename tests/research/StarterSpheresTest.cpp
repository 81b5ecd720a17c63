// The starter spheres and insights as the game reads them from the packed
// data: every sphere loads without complaint, has projects and parents that
// exist, the special spheres are there, the sphere map is readable, and the
// insight sheet holds its 31 rows with the positions the game reads.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PackedResearchFixture.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/insights/Insight.h"

namespace {

class StarterSpheresTest : public PackedResearchFixture {
 protected:
  void LoadMore() override { LoadInsights(); }
  void UnloadMore() override { ClearInsights(); }
};

}  // namespace

TEST_F(StarterSpheresTest, EverySphereHasProjectsRealParentsAndItsOwnPlace) {
  EXPECT_EQ(mLog.find("TechSpheres"), std::string::npos) << mLog;
  EXPECT_EQ(mLog.find("Insight"), std::string::npos) << mLog;
  ASSERT_GE(SphereCount(), 15);
  for (const char* name : {"Engineering", "BioTech", "Lander", "Science", "Navigation"})
    EXPECT_GE(FindSphereByName(name), 0) << name;
  std::set<std::pair<int, int>> places;
  float total = 0.0f;
  for (const ResearchSphere* sphere : GetSpheres()) {
    EXPECT_FALSE(sphere->mProjects.empty()) << sphere->mName;
    EXPECT_FALSE(sphere->mPretty.empty()) << sphere->mName;
    EXPECT_FALSE(sphere->mNote.empty()) << sphere->mName;
    EXPECT_GE(sphere->mIcon, 0) << sphere->mName;
    for (int p : sphere->mParents) {
      ASSERT_NE(SphereAt(p), nullptr) << sphere->mName;
      // Parents stand to the left, so the map reads from left to right.
      EXPECT_LT(SphereAt(p)->mX, sphere->mX) << sphere->mName;
    }
    EXPECT_TRUE(places.insert({static_cast<int>(sphere->mX), static_cast<int>(sphere->mY)}).second)
        << sphere->mName << " shares its place";
    for (int32_t project : sphere->mProjects) {
      const TechItem* item = TechAt(project);
      EXPECT_EQ(item->mSphere, sphere->mNumber);
      EXPECT_GE(item->mEnc, 0) << item->mName;  // a starting item is no project
      total += item->mResCost;
    }
    // The first project opens with the campaign, never after a later one.
    const TechItem* first = TechAt(sphere->mProjects.front());
    for (int32_t project : sphere->mProjects) EXPECT_LE(first->mEnc, TechAt(project)->mEnc) << sphere->mName;
  }
  EXPECT_NEAR(total, 75000.0f, 1.0f);
  const ResearchSphere* engineering = SphereAt(FindSphereByName("Engineering"));
  EXPECT_TRUE(engineering->mParents.empty());  // the first sphere opens on its own
}

TEST_F(StarterSpheresTest, TheInsightSheetHoldsThePositionsTheGameReads) {
  ASSERT_EQ(GetInsights().size(), 31u);
  std::set<std::string> names;
  for (const Insight& insight : GetInsights()) {
    EXPECT_TRUE(names.insert(insight.mName).second) << insight.mName;
    EXPECT_FALSE(insight.mTip.empty()) << insight.mName;
    EXPECT_NE(insight.mTip.find('\n'), std::string::npos) << insight.mName;
    EXPECT_GE(insight.mIcon, 0) << insight.mName;
    EXPECT_GT(insight.mMaxLevel, 0) << insight.mName;
    EXPECT_GE(insight.mMaxBonus, insight.mMinBonus) << insight.mName;
    // Every insight can be acquired.
    EXPECT_TRUE(insight.mItem >= 0 || insight.mType >= 0 || insight.mFlagMask != 0) << insight.mName;
  }
  // The damage types 9..14 by flag, the behaviour pairs 20..23, creatures and drones.
  const int kDamageFlags[6] = {TF_KINETIC, TF_ENERGY, TF_EXPLOSIVE, TF_BIO, TF_PSI, TF_STORM};
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(GetInsights()[9 + k].mFlagMask >> kDamageFlags[k] & 1u) << k;
  EXPECT_EQ(GetInsights()[18].mType, TT_CREATURE);
  EXPECT_EQ(GetInsights()[19].mType, TT_DRONE);
  EXPECT_EQ(GetInsights()[20].mName, "Caution");
  EXPECT_EQ(GetInsights()[21].mName, "Aggression");
  EXPECT_EQ(GetInsights()[22].mName, "Spread");
  EXPECT_EQ(GetInsights()[23].mName, "Focus");
  EXPECT_EQ(GetInsights()[3].mItem, FindTechIndex("Drills"));  // a bunker find
}
