// The intel list: the scan arena's enemies on the field, one row per kind
// (critter class and unit record) with the number of that kind, grouped by
// class, the higher badge first.

#include <gtest/gtest.h>

#include <map>

#include "ListFixture.h"
#include "gui/pages/PageSelection.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "events/EventCodes.h"
#include "screens/PageTaps.h"
#include "screens/IntelRows.h"
#include "screens/ListSources.h"

namespace {

class IntelList : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    mArena = RArena::GetAt(kScanArena);
    ASSERT_NE(mArena, nullptr);
    mArena->mField.ClearActors();
  }
  void TearDown() override {
    mList.DeleteRows();
    if (mArena) mArena->mField.ClearActors();
    ListFixture::TearDown();
  }
  RActor& Unit(int critter, int record, int rank, bool enemy = true, bool inactive = false) {
    auto* unit = new RActor(critter, nullptr);
    unit->mEnemy = enemy;
    unit->mUnitIndex = record;
    unit->mRank = rank;
    unit->mInactive = inactive;
    mArena->mField.AddActor(unit);
    return *unit;
  }
  RArena* mArena = nullptr;
};

TEST_F(IntelList, OneRowPerKindOfEnemyWithItsNumber) {
  Unit(5, 2, 1);
  Unit(7, 1, 0);
  Unit(5, 2, 1);
  Unit(5, 3, 4);
  Unit(5, 2, 1, true, true);  // off the field: not counted
  Unit(5, 2, 1);
  Unit(5, 2, 1, false);       // the player's side: not listed
  // The classes' groups start closed; the intel page opens them all.
  EXPECT_FALSE(GetPageSelection().mGroups.mIntel.IsOpen(5));
  OpenIntelGroups();
  GetHostilesList().MakeRows(mList);
  struct Seen {
    int critter, record, count;
  };
  std::vector<Seen> rows;
  std::vector<int> titles;
  for (UIRect* child : mList.children) {
    if (auto* row = dynamic_cast<UIListIntel*>(RowIn(child))) {
      const RActor* enemy = ScannedEnemyAt(row->mKey);
      ASSERT_NE(enemy, nullptr);
      rows.push_back({enemy->mClassIndex, enemy->mUnitIndex, row->mCount});
      EXPECT_EQ(row->mEvent.code, TAP_INTEL_UNIT);
      EXPECT_EQ(row->mEvent.argument, row->mKey);
      EXPECT_EQ(static_cast<UIPanel*>(child)->mTooltip.code, -1);  // no help key
    } else {
      titles.push_back(static_cast<UIPanel*>(child->children[0])->mEvent.argument);
    }
  }
  ASSERT_EQ(rows.size(), 3u);
  // Class 5 first, its higher badge first; the three of one kind are one row.
  EXPECT_EQ(rows[0].critter, 5);
  EXPECT_EQ(rows[0].record, 3);
  EXPECT_EQ(rows[0].count, 1);
  EXPECT_EQ(rows[1].critter, 5);
  EXPECT_EQ(rows[1].record, 2);
  EXPECT_EQ(rows[1].count, 3);
  EXPECT_EQ(rows[2].critter, 7);
  EXPECT_EQ(rows[2].count, 1);
  EXPECT_EQ(titles, (std::vector<int>{5, 7}));

  // The selection marks every row of the selected kind.
  GetPageSelection().mIndex[SEL_INTEL_UNIT] = 0;  // the first unit: class 5, record 2
  int selected = 0;
  for (UIRect* child : mList.children)
    if (UIListStub* row = RowIn(child)) selected += row->IsSelectedRow();
  EXPECT_EQ(selected, 1);

  // A closed class keeps only its heading.
  ToggleListGroup(TAP_INTELGROUP, 5);
  mList.DeleteRows();
  GetHostilesList().MakeRows(mList);
  int entries = 0;
  for (UIRect* child : mList.children) entries += RowIn(child) != nullptr;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(mList.children.size(), 3u);
  OpenIntelGroups();
  EXPECT_TRUE(GetPageSelection().mGroups.mIntel.IsOpen(5));
}

}  // namespace
