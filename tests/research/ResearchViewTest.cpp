// The research tree's view on a small tree: the transforms, the filters, the
// fit and its glide, hovering, panning, selecting and the developers' node
// dragging.

#include <gtest/gtest.h>

#include <string>

#include "core/math/ScreenCoords.h"
#include "gui/pages/ProtoPage.h"
#include "research/RResearch.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

// Root (0, 0) -> A (40, 10) -> B (100, 30), Root -> C (-60, 50); D (20, 90)
// has B first and C second as parents; E stands in another category.
class ResearchViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldSize = UIScreenSize;
    UIScreenSize = {1280, 720};
    ResetResearchView();
    SetSelectedTech(-1);
    mRoot = Add("Root", 0, 0, 3);
    mA = Add("A", 40, 10, 3);
    mB = Add("B", 100, 30, 3);
    mC = Add("C", -60, 50, 3);
    mD = Add("D", 20, 90, 3);
    mE = Add("E", 500, 500, 7);
    Link(mRoot, mA), Link(mA, mB), Link(mRoot, mC), Link(mB, mD), Link(mC, mD);
    for (TechItem* item : GetTechList()) item->mLocked = false;
  }
  void TearDown() override {
    ResetResearchView();
    SetSelectedTech(-1);
    UIScreenSize = mOldSize;
  }
  int Add(const char* name, float x, float y, int category) {
    TechItem& item = mTech.Add(name, TT_WEAPON);
    item.mPX = x, item.mPY = y, item.mCategory = category;
    return item.mIndex;
  }
  static void Link(int parent, int child) {
    TechAt(parent)->mChildren.push_back(TechAt(child));
    TechAt(child)->mParents.push_back(TechAt(parent));
  }
  static std::string Visible() {
    std::string s;
    for (const TechItem* item : GetTechList()) s += item->mVisible ? item->mName : "-";
    return s;
  }
  static std::string Shown() {
    std::string s;
    for (const TechItem* item : GetTechList()) s += item->mShown ? item->mName : "-";
    return s;
  }

  TechListBuilder mTech;
  UIScreenSizeRecord mOldSize{};
  int mRoot = -1, mA = -1, mB = -1, mC = -1, mD = -1, mE = -1;
};

TEST_F(ResearchViewTest, TransformsRoundTripThroughCentrePanAndScale) {
  ResearchViewState& s = GetResearchViewState();
  s.mCentre = Vec2{400, 300};
  s.mPan = Vec2{-30, 12};
  s.mScale = 2.5f;
  const Vec2 q = ResearchTreeToScreen(Vec2{10, -4});
  EXPECT_FLOAT_EQ(q.x, 395.0f);
  EXPECT_FLOAT_EQ(q.y, 302.0f);
  const Vec2 p = ResearchScreenToTree(Vec2{395, 302});
  EXPECT_FLOAT_EQ(p.x, 10.0f);
  EXPECT_FLOAT_EQ(p.y, -4.0f);
}

TEST_F(ResearchViewTest, FiltersByCategoryOrByPrimarySubtree) {
  ResearchView view(mRoot, Vec2{0, 0}, Vec2{400, 300}, false);
  ResearchApplyFilter(view);
  EXPECT_EQ(Visible(), "RootABCD-");
  EXPECT_EQ(Shown(), "RootABCD-");

  // The primary subtree of A: B, and D through its first parent B. A locked
  // B stops the visible walk but not the shown one.
  view.mRoot = mA;
  view.mFilterMode = 0;
  TechAt(mB)->mLocked = true;
  ResearchApplyFilter(view);
  EXPECT_EQ(Visible(), "-A----");
  EXPECT_EQ(Shown(), "-AB-D-");
  // C is D's second parent only.
  view.mRoot = mC;
  ResearchApplyFilter(view);
  EXPECT_EQ(Shown(), "---C--");

  view.mRoot = -1;
  ResearchApplyFilter(view);
  EXPECT_EQ(Shown() + Visible(), "------------");
}

TEST_F(ResearchViewTest, ASingleNodeFitsWithTheMarginAndLaterFitsGlide) {
  ResearchViewState& s = GetResearchViewState();
  // E alone in its category: a point, grown by 100 + 24 on every side.
  ResearchView view(mE, Vec2{100, 50}, Vec2{600, 400}, true);
  s.mCentre = view.mCentre;
  ResearchApplyFilter(view);
  ResearchFit(view, 0.0f);
  EXPECT_FLOAT_EQ(view.mBounds[0], 376.0f);
  EXPECT_FLOAT_EQ(view.mBounds[3], 624.0f);
  EXPECT_FLOAT_EQ(s.mScale, 400.0f / 248.0f);
  EXPECT_FLOAT_EQ(s.mPan.x, -500.0f * 400.0f / 248.0f);
  EXPECT_EQ(s.mLastFittedRoot, mE);
  const Vec2 at = ResearchTreeToScreen(Vec2{500, 500});
  EXPECT_FLOAT_EQ(at.x, 400.0f);  // the view's centre
  EXPECT_FLOAT_EQ(at.y, 250.0f);

  // The category of Root spans 160 x 90: margin (200 - 160) / 2 + 24 = 44.
  ResearchView tree(mRoot, Vec2{0, 0}, Vec2{496, 356}, true);
  ResearchApplyFilter(tree);
  ResearchFit(tree, 0.0f);
  EXPECT_FLOAT_EQ(tree.mBounds[0], -104.0f);
  EXPECT_FLOAT_EQ(tree.mBounds[2], 144.0f);
  EXPECT_FLOAT_EQ(tree.mBounds[1], -44.0f);
  EXPECT_FLOAT_EQ(tree.mBounds[3], 134.0f);
  EXPECT_FLOAT_EQ(s.mScale, 2.0f);  // min(496 / 248, 356 / 178)

  // The same root again: the fit becomes a glide of 2 x delta per frame.
  s.mScale = 1.0f;
  s.mPan = Vec2{0, 0};
  ResearchView again(mRoot, Vec2{0, 0}, Vec2{496, 356}, true);
  ResearchFit(again, 0.1f);
  EXPECT_FLOAT_EQ(s.mScale, 1.2f);  // 1 + 0.2 x (2 - 1)
  EXPECT_FLOAT_EQ(s.mPan.x, 0.2f * -40.0f);
  EXPECT_FLOAT_EQ(s.mPan.y, 0.2f * -90.0f);
  EXPECT_FLOAT_EQ(s.mGlide[2], 0.8f);
  ResearchView plain(mRoot, Vec2{0, 0}, Vec2{496, 356}, false);
  ResearchFit(plain, 0.25f);
  EXPECT_FLOAT_EQ(s.mScale, 1.2f + 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(s.mGlide[2], 0.4f);
}

TEST_F(ResearchViewTest, HoverPicksTheNearestVisibleNodeAndAlternatesOnTies) {
  ResearchViewState& s = GetResearchViewState();
  ResearchView view(mRoot, Vec2{0, 0}, Vec2{800, 600}, false);
  s.mCentre = view.mCentre;  // (400, 300), scale 1
  ResearchApplyFilter(view);
  ResearchUpdate(view, Vec2{438, 312});
  EXPECT_EQ(s.mHovered, mA);
  // 16 pixels in |dx| + |dy| is too far at scale 1, 15.9 is not.
  ResearchUpdate(view, Vec2{456, 310});
  EXPECT_EQ(s.mHovered, -1);
  ResearchUpdate(view, Vec2{455.9f, 310});
  EXPECT_EQ(s.mHovered, mA);
  // Outside the view rectangle the hover stays as it was.
  ResearchUpdate(view, Vec2{900, 310});
  EXPECT_EQ(s.mHovered, mA);

  TechAt(mC)->mPX = 40, TechAt(mC)->mPY = 10;  // on top of A
  ResearchUpdate(view, Vec2{440, 310});
  const int first = s.mHovered;
  ResearchUpdate(view, Vec2{440, 310});
  EXPECT_NE(s.mHovered, first);
  ResearchUpdate(view, Vec2{440, 310});
  EXPECT_EQ(s.mHovered, first);
}

TEST_F(ResearchViewTest, RightDragPansAndClicksSelect) {
  ResearchViewState& s = GetResearchViewState();
  ResearchView view(mRoot, Vec2{0, 0}, Vec2{800, 600}, false);
  s.mCentre = view.mCentre;
  ResearchApplyFilter(view);
  ResearchUpdate(view, Vec2{440, 310});
  ASSERT_EQ(s.mHovered, mA);

  // Not drawn last frame: input is ignored.
  ResearchMouseButton(4, false, Vec2{440, 310});
  EXPECT_EQ(s.mMouseMode, kMouseIdle);
  s.mActive = true;

  // A right press and release without moving selects and keeps the pan.
  ResearchMouseButton(4, false, Vec2{440, 310});
  EXPECT_EQ(s.mMouseMode, kMousePan);
  ResearchUpdate(view, Vec2{440, 310});
  ResearchMouseButton(4, true, Vec2{440, 310});
  EXPECT_EQ(s.mMouseMode, kMouseIdle);
  EXPECT_EQ(GetSelectedTech(), mA);
  EXPECT_FLOAT_EQ(s.mPan.x, 0.0f);
  EXPECT_FLOAT_EQ(s.mPan.y, 0.0f);

  // Dragging with the right button keeps the grabbed point under the mouse.
  ResearchMouseButton(4, false, Vec2{500, 400});
  ResearchUpdate(view, Vec2{530, 380});
  EXPECT_FLOAT_EQ(s.mPan.x, 30.0f);
  EXPECT_FLOAT_EQ(s.mPan.y, -20.0f);
  ResearchMouseButton(4, true, Vec2{530, 380});

  // A left release over empty space still asks the page to refresh.
  ClearPageDirty();
  ResearchUpdate(view, Vec2{700, 100});
  ResearchMouseButton(1, true, Vec2{700, 100});
  EXPECT_TRUE(IsPageDirty());
  EXPECT_EQ(GetSelectedTech(), mA);
  // Outside the view nothing happens.
  ClearPageDirty();
  ResearchMouseButton(1, true, Vec2{900, 100});
  EXPECT_FALSE(IsPageDirty());
}

TEST_F(ResearchViewTest, EditingDragsASubtreeAndParksUnplacedItems) {
  ResearchViewState& s = GetResearchViewState();
  ResearchView view(mRoot, Vec2{0, 0}, Vec2{800, 600}, false);
  view.mEdit = true;
  s.mCentre = view.mCentre;
  s.mActive = true;
  ResearchApplyFilter(view);
  ResearchUpdate(view, Vec2{440, 310});
  ResearchMouseButton(1, false, Vec2{440, 310});
  EXPECT_EQ(s.mMouseMode, kMouseDragNode);
  EXPECT_EQ(s.mDragged, mA);
  ResearchUpdate(view, Vec2{450, 330});  // A to (50, 30): B and D follow, C stays
  EXPECT_FLOAT_EQ(TechAt(mA)->mPX, 50.0f);
  EXPECT_FLOAT_EQ(TechAt(mB)->mPY, 50.0f);
  EXPECT_FLOAT_EQ(TechAt(mD)->mPX, 30.0f);
  EXPECT_FLOAT_EQ(TechAt(mC)->mPX, -60.0f);
  // The release ends the drag; the root, at x 0, is parked at y 16.
  ResearchMouseButton(1, true, Vec2{450, 330});
  EXPECT_EQ(s.mMouseMode, kMouseIdle);
  EXPECT_EQ(s.mDragged, -1);
  EXPECT_FLOAT_EQ(TechAt(mRoot)->mPY, 16.0f);
  EXPECT_EQ(GetSelectedTech(), -1);
}

TEST_F(ResearchViewTest, TheActiveFlagFollowsTheLastFrame) {
  ResearchViewState& s = GetResearchViewState();
  s.mDrawnThisFrame = true;
  ResearchEndFrame();
  EXPECT_TRUE(s.mActive);
  EXPECT_FALSE(s.mDrawnThisFrame);
  ResearchEndFrame();
  EXPECT_FALSE(s.mActive);
}

}  // namespace
