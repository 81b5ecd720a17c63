// Small operations over the tech list: exact name search, relation marks,
// ingredient amounts, the equip toggle, the random open project, the
// animated dots, text lines and duration texts.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/input/CursorRequest.h"
#include "platform/os/CRand.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/calendar/TimeText.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

class TechOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = &mTech.Add("Root", TT_RESOURCE);
    mBlank = &mTech.Add("", TT_TACTIC);
    mMid = &mTech.Add("Mid", TT_WEAPON);
    mLeaf = &mTech.Add("Leaf", TT_MODULE);
    mSide = &mTech.Add("Side", TT_ARMOR);
    Link(mRoot, mMid);
    Link(mMid, mLeaf);
    Link(mSide, mLeaf);
  }
  static void Link(TechItem* parent, TechItem* child) {
    parent->mChildren.push_back(child);
    child->mParents.push_back(parent);
  }
  TechListBuilder mTech;
  TechItem *mRoot, *mBlank, *mMid, *mLeaf, *mSide;
};

}  // namespace

TEST_F(TechOpsTest, SearchFindsTheEmptyNameThatFindDoesNot) {
  EXPECT_EQ(SearchTechIndex(""), 1);
  EXPECT_EQ(FindTechIndex(""), -1);
  EXPECT_EQ(SearchTechIndex("Mid"), 2);
  EXPECT_EQ(SearchTechIndex("mid"), -1);
  EXPECT_EQ(SearchTechIndex("Mi"), -1);
}

TEST_F(TechOpsTest, MarkRelatedWalksParentsAndChildren) {
  std::vector<uint8_t> marks(TechCount(), 0);
  mMid->MarkRelated(marks, 3);
  EXPECT_EQ(marks, (std::vector<uint8_t>{1, 0, 3, 2, 0}));
  std::fill(marks.begin(), marks.end(), 0);
  mLeaf->MarkRelated(marks, 1);
  EXPECT_EQ(marks, (std::vector<uint8_t>{1, 0, 1, 1, 1}));
}

TEST_F(TechOpsTest, IngredientAmountsAndTheEquipToggle) {
  mMid->mIngredients = {{0, 4.0f}, {4, 2.5f}};
  EXPECT_EQ(mMid->GetIngredientAmount(1), 2.5f);
  EXPECT_EQ(mMid->GetIngredientAmount(2), 0.0f);
  EndCursorFrame();
  EXPECT_FALSE(mMid->ToggleEquip(1));  // no Shift held
  EXPECT_FALSE(mMid->mEquipMark);
  EXPECT_TRUE(mMid->ToggleEquip(2));
  EXPECT_TRUE(mMid->mEquipMark);
  EXPECT_TRUE(mSide->ToggleEquip(2));
  EXPECT_TRUE(mSide->mEquipMark);
  EXPECT_EQ(PendingCursor(), CURSOR_NONE);
  EXPECT_TRUE(mLeaf->ToggleEquip(2));  // a module: no mark, the refusing cursor
  EXPECT_FALSE(mLeaf->mEquipMark);
  EXPECT_EQ(EndCursorFrame(), CURSOR_REFUSE);
}

TEST_F(TechOpsTest, TheRandomOpenProjectIsTheKthCandidate) {
  for (TechItem* item : GetTechList()) {
    item->mAvailable = true;
    item->mResCost = 10.0f;
  }
  mBlank->mResearched = true;
  mSide->mResCost = 0.0f;
  // Candidates: Mid and Leaf (Root has index 0, Blank is researched, Side costs nothing).
  os::CSRand(7);
  const int k = os::CRand() % 2;
  os::CSRand(7);
  EXPECT_EQ(RResearch::PickRandomOpenProject(), k == 0 ? 2 : 3);
  for (TechItem* item : GetTechList()) item->mAvailable = false;
  EXPECT_EQ(RResearch::PickRandomOpenProject(), -1);
}

TEST(TechText, AnimatedDotsCycleFourTimesASecond) {
  const struct {
    double t;
    const char* dots;
  } kCases[] = {{0.0, ""}, {0.25, "."}, {0.5, ".."}, {0.8, "..."}, {1.0, ""}, {17.3, "."}};
  for (const auto& c : kCases) EXPECT_EQ(AnimatedDots(c.t), c.dots) << c.t;
}

TEST(TechText, TextLinesEndWithCarriageReturnAndLineFeed) {
  FILE* f = std::tmpfile();
  WriteTextLine("Mid,4", f);
  WriteTextLine("", f);
  std::rewind(f);
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 9u);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, 9), "Mid,4\r\n\r\n");
}

TEST(TechText, DurationsInDaysAndHours) {
  const struct {
    float days;
    const char* text;
  } kCases[] = {{1.9f, "1 day"}, {0.04f, "1 hour"}, {0.5f, "12 hours"}, {2.0f, "2 days"}, {30.16f, "30 days"},
                {0.09f, "2 hours"}};
  for (const auto& c : kCases) EXPECT_EQ(TimeText(c.days), c.text) << c.days;
}

TEST_F(TechOpsTest, RankValuesByType) {
  mSide->mDepth = 2;  // g = 3
  mSide->mPrimary = 41;
  mSide->mFlags = 0b101;  // f = 2
  EXPECT_EQ(mSide->RankValue(), 20 + 3 + 20);
  TechItem& kit = mTech.Add("Kit", TT_UNIT_EQUIP, 0b1);
  kit.mDepth = 0;
  kit.mWeight = 12;
  kit.mPrimary = 25;
  EXPECT_EQ(kit.RankValue(), static_cast<int>(1 + 2.4f + 2.5f + 3));  // 8
  TechItem& drone = mTech.Add("Drone", TT_DRONE);
  drone.mDepth = 4;
  EXPECT_EQ(drone.RankValue(), 5);
  mBlank->mDepth = 1;
  EXPECT_EQ(mBlank->RankValue(), 0);  // a tactic
  // A resource ranks by the loot value of one unit; one the loot never gives, 0.
  struct Case {
    const char* name;
    int value;
  };
  for (const Case& c : {Case{"Polymers", 3}, Case{"Robotics", 9}, Case{"Moon Dust", 0}})
    EXPECT_EQ(mTech.Add(c.name, TT_RESOURCE).RankValue(), c.value) << c.name;
}

TEST_F(TechOpsTest, CostGuessByDepthSpreadsTenToAThousand) {
  // Branch 0: Root (depth 0) and Mid (depth 1); branch 1: Side (depth 0) alone.
  mRoot->mBranch = 0, mRoot->mDepth = 0;
  mMid->mBranch = 0, mMid->mDepth = 1;
  mSide->mBranch = 1, mSide->mDepth = 0;
  mLeaf->mResCost = 77.0f;  // no branch: left alone
  EstimateCostsByDepth();
  // e: Root 1/3, Mid 2/3, Side 1/1; g from (e - 1/3) / (2/3).
  EXPECT_EQ(mRoot->mResCost, 10.0f);
  EXPECT_NEAR(mRoot->mSubCost, 0.0f, 1e-3f);
  EXPECT_EQ(mMid->mResCost, 550.0f);  // trunc(10 + 495) = 505, past 500: up to a multiple of 50
  EXPECT_NEAR(mMid->mSubCost, 500.0f, 1e-2f);
  EXPECT_EQ(mSide->mResCost, 1000.0f);
  EXPECT_NEAR(mSide->mSubCost, 1000.0f, 1e-2f);
  EXPECT_EQ(mLeaf->mResCost, 77.0f);
}
