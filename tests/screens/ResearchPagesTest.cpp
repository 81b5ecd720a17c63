// The research pages without a device: which research the archive opens
// on, the root techs of the tree pages, the detail widget's button rows and
// their slide, the purchase panel's cost column, the new marks cleared when
// research is seen, the page layout around the selected tech, the state
// refresh asked for on opening, the turning ring and the backdrop's caps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/pages/SimpleScroll.h"
#include "hud/HudAtlas.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "screens/ResearchPages.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/TimeNudge.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

namespace {

// The tests reach the tech list, the player and the selected tech through shared global functions,
// so both SetUp and TearDown reset all three. A new test may count on an empty list, a cleared
// player and no selection.
class ResearchPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ClearPlayer();
    testsupport::TechListBuilder::Clear();
    SetSelectedTech(-1);
  }
  void TearDown() override {
    // The selection is an index into the tech list, so it is dropped before the list it points
    // into is emptied.
    SetSelectedTech(-1);
    testsupport::TechListBuilder::Clear();
    testsupport::ClearPlayer();
  }
  // Adds a weapon that counts as researched on the given day. Tests keep several of these
  // references while adding more items, so they rely on Add leaving earlier items where they are.
  TechItem& Researched(const std::string& name, float day, bool isNew) {
    TechItem& item = mTech.Add(name, TT_WEAPON);
    item.mResearched = true;
    item.mResearchedAtDay = day;
    item.mNew = isNew;
    return item;
  }
  testsupport::TechListBuilder mTech;
};

TEST_F(ResearchPagesTest, TheArchiveOpensOnTheNewestUnseenResearchElseTheNewest) {
  EXPECT_EQ(SelectLatestResearch(), -1);
  TechItem& open = mTech.Add("Unresearched", TT_WEAPON);
  // Day 99 is later than every researched day below, so a choice by date alone would return this
  // item.
  open.mResearchedAtDay = 99;  // not researched: never chosen
  EXPECT_EQ(SelectLatestResearch(), -1);
  TechItem& old = Researched("Old", 10, true);
  TechItem& seenLate = Researched("Seen late", 40, false);
  TechItem& newA = Researched("New A", 25, true);
  TechItem& newB = Researched("New B", 25, true);
  // The unseen ones win over a later seen one; of two at the same time the
  // lower index stays.
  EXPECT_EQ(SelectLatestResearch(), newA.mIndex);
  // With no mark left the choice goes by day alone, and 40 beats 25 and 10. Marking the day 10
  // item again then puts it ahead of day 40.
  newA.mNew = newB.mNew = old.mNew = false;
  EXPECT_EQ(SelectLatestResearch(), seenLate.mIndex);
  old.mNew = true;
  EXPECT_EQ(SelectLatestResearch(), old.mIndex);
  (void)newB;
}

TEST_F(ResearchPagesTest, TreePagesRootAtTheirSpheresTechByExactName) {
  // "Sciences" comes first in the list, so a search by prefix would stop here instead of at
  // "Science".
  mTech.Add("Sciences", TT_RESOURCE);
  const int arcane = mTech.Add("Arcane", TT_RESOURCE).mIndex;
  const int science = mTech.Add("Science", TT_RESOURCE).mIndex;
  const int engineering = mTech.Add("Engineering", TT_RESOURCE).mIndex;
  EXPECT_EQ(GetSphereRootTech(0), science);
  EXPECT_EQ(GetSphereRootTech(1), engineering);
  EXPECT_EQ(GetSphereRootTech(2), -1);  // no "Bio"
  EXPECT_EQ(GetSphereRootTech(4), arcane);
  EXPECT_EQ(GetSphereRootTech(-1), -1);
  EXPECT_EQ(GetSphereRootTech(5), -1);
  // Page ids and variants.
  const int pages[][2] = {{11, -2}, {12, -1}, {15, 0}, {17, 2}, {19, 4}};
  // The mapping is checked in both directions. Variants from 0 up sit at page 15 plus the variant
  // and the negative ones at 13 plus the variant, which leaves pages 13 and 14 without one.
  for (const auto& p : pages) {
    EXPECT_EQ(ResearchVariantOf(p[0]), p[1]);
    EXPECT_EQ(UILayoutResearch::PageIdOf(p[1]), p[0]);
  }
  for (int other : {10, 13, 14, 20}) EXPECT_EQ(ResearchVariantOf(other), kNoResearchVariant);
}

TEST_F(ResearchPagesTest, SphereButtonRowsSplitTheProjectsAndSpaceAtMost43) {
  // One project: one button in the first row, none in the second; wide, so
  // the spacing is held at 43.
  NodeRowLayout one = LayoutNodeRows({7}, 900);
  EXPECT_EQ(one.mFirstRow, 1);
  EXPECT_EQ(one.mSecondRow, 0);
  EXPECT_FLOAT_EQ(one.mSpacing, 43);
  // The start lies left of the middle by half of (first row + 2) spacings and a further 12 pixels:
  // 450 - 64.5 - 12 = 373.5 here. For a first row of three it is five half spacings.
  EXPECT_FLOAT_EQ(one.mStart, 450 - 3 * 43 / 2.0f - 12);
  EXPECT_TRUE(one.mButtons[0].mVisible);
  EXPECT_EQ(one.mButtons[0].mTech, 7);
  // A single project fills two slots. Slot 0 is an extra button for the first project, and the
  // first row proper begins at slot 1.
  EXPECT_TRUE(one.mButtons[1].mVisible);
  EXPECT_FALSE(one.mButtons[2].mVisible);

  // Five projects in 600 pixels: three above, two below, s = 300 - 107.5 - 12.
  NodeRowLayout five = LayoutNodeRows({30, 31, 32, 33, 34}, 600);
  EXPECT_EQ(five.mFirstRow, 3);
  EXPECT_EQ(five.mSecondRow, 2);
  EXPECT_FLOAT_EQ(five.mStart, 180.5f);
  struct Place {
    int slot;
    float x, y;
    int tech;
  };
  // With start 180.5 and spacing 43, slot 0 stands half a spacing in (202), slots 1 to 3 at two to
  // four spacings (266.5 to 352.5), and the second row at 2.5 and 3.5 (288 and 331), centred under
  // the first. Slots 0 and 1 both carry tech 30.
  const Place places[] = {{0, 202, 70, 30},    {1, 266.5f, 62, 30}, {3, 352.5f, 62, 32},
                          {4, 288, 94, 33},    {5, 331, 94, 34}};
  for (const Place& p : places) {
    EXPECT_FLOAT_EQ(five.mButtons[p.slot].mTarget.x, p.x) << p.slot;
    EXPECT_FLOAT_EQ(five.mButtons[p.slot].mTarget.y, p.y) << p.slot;
    EXPECT_EQ(five.mButtons[p.slot].mTech, p.tech) << p.slot;
  }
  // One extra button, three above and two below use slots 0 to 5, so slot 6 is the first hidden
  // one.
  EXPECT_FALSE(five.mButtons[6].mVisible);

  // Narrow: nine projects in 200 pixels space (200 - 24) / 7.
  EXPECT_FLOAT_EQ(LayoutNodeRows({1, 2, 3, 4, 5, 6, 7, 8, 9}, 200).mSpacing, 176.0f / 7);
  EXPECT_FALSE(LayoutNodeRows({}, 600).mButtons[0].mVisible);
}

TEST_F(ResearchPagesTest, ButtonsSlideOutFromTheMiddleWithinHalfASecond) {
  const Vec2 target{400, 62};
  // t = 0: d = 0.5, e = 0.5, three quarters of the way out.
  EXPECT_FLOAT_EQ(AnimateNodeCentre(target, 300, 0).x, 375);
  // The share of the way fits 1 - d * d with d = 0.5 - t: 0.75 at the start, 0.9375 at a quarter
  // second, and 1 at the half second.
  EXPECT_FLOAT_EQ(AnimateNodeCentre(target, 300, 0.25f).x, 300 + 0.9375f * 100);
  EXPECT_FLOAT_EQ(AnimateNodeCentre(target, 300, 0.5f).x, 400);
  // Only x moves; y is the target's from the start.
  EXPECT_FLOAT_EQ(AnimateNodeCentre(target, 300, 0.25f).y, 62);
}

TEST_F(ResearchPagesTest, CostRowsShowNumbersAndPercentagesOfTheComplexity) {
  // Element 0 is the whole that rows 1 to 3 are measured against: 500 of 2000 gives 25 % and 300
  // gives 15 %. Rows 0 and 4 are plain numbers, of which only the leading digits and the space are
  // compared.
  const int32_t cost[5] = {2000, 500, 0, 300, 1200};
  EXPECT_EQ(PurchaseRowValue(0, cost).rfind("2,000 ", 0), 0u);
  EXPECT_EQ(PurchaseRowValue(1, cost), "25 %");
  EXPECT_EQ(PurchaseRowValue(2, cost), "0 %");
  EXPECT_EQ(PurchaseRowValue(3, cost), "15 %");
  EXPECT_EQ(PurchaseRowValue(4, cost).rfind("1,200 ", 0), 0u);
  // A total of zero must not be divided by; the percentage rows then read 0 % even though their
  // own costs are 40.
  const int32_t none[5] = {0, 40, 40, 40, 0};
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(PurchaseRowValue(row, none), "0 %") << row;
}

TEST_F(ResearchPagesTest, SeeingResearchClearsTheResearchedNewMarksAndStampsTheVisit) {
  TechItem& done = Researched("Done", 3, true);
  TechItem& open = mTech.Add("Open", TT_WEAPON);
  open.mNew = true;
  GameCalendar::Get().mDay = 123.5f;
  // Lowered first, so that the check at the end shows MarkResearchSeen raised it.
  CPlayer::Get().mDirty = false;
  MarkResearchSeen();
  EXPECT_FALSE(done.mNew);
  EXPECT_TRUE(open.mNew);
  EXPECT_FLOAT_EQ(CPlayer::Get().mArchiveSeen, 123.5f);
  EXPECT_TRUE(CPlayer::Get().mDirty);
}

TEST_F(ResearchPagesTest, TheColumnFollowsTheSelectedTech) {
  TechItem& done = Researched("Done", 3, false);
  done.mCategory = 2;
  TechItem& open = mTech.Add("Open", TT_WEAPON);
  open.mCategory = 6;
  // Without research the pages are unavailable.
  UILayoutResearch archive(-1), tree(1);
  EXPECT_FALSE(archive.IsAvailable());
  // The same page object answers differently once the flag is set, so availability is read at each
  // call and not fixed at construction.
  CPlayer::Get().SetFlag(5);
  EXPECT_TRUE(archive.IsAvailable());
  EXPECT_EQ(tree.mCentreTitle->mLabel, "MECHANICAL RESEARCH");
  EXPECT_EQ(archive.mCentreTitle->mLabel, "Research");
  EXPECT_EQ(archive.mLeftTitle->mLabel, "ARCHIVES");
  // A tree page is built without the list column, so this pointer is null there and its centre
  // area starts at x 3 instead of 316.
  EXPECT_EQ(tree.mLeftArea, nullptr);

  archive.SetRect(0, 0, 1280, 720);
  // A researched tech without a sphere: its category names the centre,
  // the description shows and the purchase panel does not.
  SetSelectedTech(done.mIndex);
  // Set after the tech is selected, so the mark found cleared below was cleared by Layout.
  done.mNew = true;
  archive.Layout();
  EXPECT_EQ(archive.mCentreTitle->mLabel, "Biology");
  EXPECT_TRUE(archive.mDescScroll->visible);
  EXPECT_FALSE(archive.mPurchase->visible);
  EXPECT_EQ(archive.mInfoTitle->mLabel, "INFO");
  EXPECT_FALSE(done.mNew);  // the archive clears the shown tech's mark
  EXPECT_EQ(GetResearchPageState().mLastShownTech, done.mIndex);
  SetSelectedTech(open.mIndex);
  archive.Layout();
  EXPECT_EQ(archive.mCentreTitle->mLabel, "Cybernetics");
  EXPECT_FALSE(archive.mDescScroll->visible);
  EXPECT_TRUE(archive.mPurchase->visible);
  EXPECT_EQ(GetResearchPageState().mLastShownTech, open.mIndex);

  // Areas: the list column, the centre, the right column's two boxes.
  EXPECT_FLOAT_EQ(archive.mLeftArea->width, 316);
  EXPECT_FLOAT_EQ(archive.mCentreArea->x, 316);
  EXPECT_FLOAT_EQ(archive.mCentreArea->width, 1280 - 315 - 316);
  // The info box runs from 127 to 406, exactly where the description box begins, so changing one
  // edge means changing both.
  EXPECT_FLOAT_EQ(archive.mInfoBox->y, 127);
  EXPECT_FLOAT_EQ(archive.mInfoBox->height, 406 - 127);
  EXPECT_FLOAT_EQ(archive.mDescBox->y, 406);
  tree.SetRect(0, 0, 1280, 720);
  tree.Layout();
  EXPECT_FLOAT_EQ(tree.mCentreArea->x, 3);
  EXPECT_FLOAT_EQ(tree.mNodes->x, 15);
  // The node area starts 12 pixels inside the centre area and is 29 narrower, which leaves 17 free
  // on the right.
  EXPECT_FLOAT_EQ(tree.mNodes->width, tree.mCentreArea->width - 29);
  EXPECT_FLOAT_EQ(tree.mNodes->height, tree.mCentreArea->height - 76);
}

TEST_F(ResearchPagesTest, TheDetailWidgetShowsNoButtonsWithoutASphereAndHidesTheLabelButtonInTreeView) {
  UILayoutResearch spheres(-2);
  spheres.SetRect(0, 0, 1280, 720);
  SetResearchViewSwitch(false);
  spheres.Layout();
  // The page's Layout goes first because the button positions below are measured from the size of
  // its centre area.
  spheres.mNode->Layout();
  for (const ResSphereButton* b : spheres.mNode->mSphereButtons) EXPECT_FALSE(b->visible);
  EXPECT_EQ(spheres.mNode->mShownSphere, -1);
  EXPECT_TRUE(spheres.mNode->mViewButtons[2]->visible);
  const float W = spheres.mCentreArea->width;
  // The buttons stand 54 pixels apart from the right edge in the order 2, 0, 1. Button 2 is the
  // leftmost, so hiding it leaves no gap between the others.
  EXPECT_FLOAT_EQ(spheres.mNode->mViewButtons[0]->x, W - 108);
  EXPECT_FLOAT_EQ(spheres.mNode->mViewButtons[1]->x, W - 54);
  EXPECT_FLOAT_EQ(spheres.mNode->mViewButtons[2]->x, W - 162);
  EXPECT_FLOAT_EQ(spheres.mNode->mViewButtons[0]->y, spheres.mCentreArea->height - 54);
  EXPECT_EQ(spheres.mNode->mViewButtons[1]->mEvent.code, RESVIEW);
  EXPECT_EQ(spheres.mNode->mViewButtons[1]->mEvent.argument, 1);
  SetResearchViewSwitch(true);
  EXPECT_FALSE(IsResearchOverview());
  spheres.mNode->Layout();
  EXPECT_FALSE(spheres.mNode->mViewButtons[2]->visible);
  // The fixture has no reset of its own for this switch, so the test puts it back.
  SetResearchViewSwitch(false);
}

}  // namespace

TEST_F(ResearchPagesTest, OpeningAResearchPageAsksTheSchedulerForAStateRefresh) {
  UILayoutResearch archive(-1), tree(2);
  const struct {
    UILayoutResearch* page;
    bool research;
    bool refresh;
  } rows[] = {{&archive, true, true}, {&tree, true, true}, {&tree, false, false}};
  for (const auto& r : rows) {
    // Cleared for each row, so a request left by the row before cannot pass for this one. The last
    // row opens the tree page without flag 5 and expects no request.
    TimeNudge = false;
    if (r.research) CPlayer::Get().SetFlag(5);
    else CPlayer::Get().ClearFlag(5);
    r.page->OnOpen();
    EXPECT_EQ(TimeNudge, r.refresh) << r.page->mPageId;
  }
  TimeNudge = false;
}

TEST(ResearchRingTest, TheRingTurnsWithTheClockAroundTheCurrentProject) {
  // Both corner offsets use the factor 0.5 + 0.375 k, and y is raised by a further 0.13 of the
  // half height. The second row has unequal halves, 64 and 40, which shows that the scale follows
  // the half width.
  const struct {
    Vec2 centre, half;
    float k, time;
    Vec2 topLeft;
    float scale;
  } rows[] = {
      // k 1.43 (the current project): 0.5 + 0.375 k = 1.03625, 1 + 0.75 k = 2.0725.
      {{200, 100}, {32, 32}, 1.43f, 0.0f, {200 - 1.03625f * 32, 100 - 1.03625f * 32 - 0.13f * 32}, 2.0725f * 32 / 64},
      {{50, 400}, {64, 40}, 1.1f, 2.5f, {50 - 0.9125f * 64, 400 - 0.9125f * 40 - 0.13f * 40}, 1.825f * 64 / 64},
  };
  for (const auto& r : rows) {
    const ResearchRing ring = PlaceResearchRing(r.centre, r.half, r.k, r.time);
    EXPECT_NEAR(ring.topLeft.x, r.topLeft.x, 1e-3f);
    EXPECT_NEAR(ring.topLeft.y, r.topLeft.y, 1e-3f);
    EXPECT_NEAR(ring.scale, r.scale, 1e-5f);
    EXPECT_FLOAT_EQ(ring.angle, r.time);  // radians of the real-time clock
  }
}

TEST(ResearchBackdropTest, TheBarIsTwoCapsOfTheSpritesHalvesAndAStretchedMiddle) {
  const TexCorner a{0.25f, 0.5f}, b{0.75f, 0.625f};
  HudAtlas::CapPiece pieces[3];
  ASSERT_EQ(HudAtlas::CapPieces(a, b, Vec2{100, 40}, Vec2{300, 50}, 32, pieces), 3);
  const struct {
    // The caps keep 32 pixels each, so the middle gets 300 - 64 = 236 and the right cap starts at
    // 368. The middle's u runs from 0.5 to 0.5: it stretches the sprite's centre column.
    float x, w, u0, u1;
  } rows[] = {{100, 32, 0.25f, 0.5f}, {132, 236, 0.5f, 0.5f}, {368, 32, 0.5f, 0.75f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(pieces[i].position.x, rows[i].x) << i;
    EXPECT_FLOAT_EQ(pieces[i].size.x, rows[i].w) << i;
    EXPECT_FLOAT_EQ(pieces[i].first.u, rows[i].u0) << i;
    EXPECT_FLOAT_EQ(pieces[i].second.u, rows[i].u1) << i;
    EXPECT_FLOAT_EQ(pieces[i].position.y, 40) << i;
    EXPECT_FLOAT_EQ(pieces[i].size.y, 50) << i;
    EXPECT_FLOAT_EQ(pieces[i].first.v, 0.5f) << i;
    EXPECT_FLOAT_EQ(pieces[i].second.v, 0.625f) << i;
  }
  // Narrower than two caps: two halves meet without a middle.
  ASSERT_EQ(HudAtlas::CapPieces(a, b, Vec2{0, 0}, Vec2{40, 10}, 32, pieces), 2);
  // A width of 40 is less than two caps of 32, so each half shrinks to 20 and the return value
  // says that only two pieces were filled.
  EXPECT_FLOAT_EQ(pieces[0].size.x, 20);
  EXPECT_FLOAT_EQ(pieces[1].position.x, 20);
  EXPECT_FLOAT_EQ(pieces[1].size.x, 20);
  EXPECT_FLOAT_EQ(pieces[1].second.u, 0.75f);
}
