// The crew member's pages and the squad page of a new game on the OpenGL
// device, worked by the mouse through the page's own tree: rows dragged onto
// slots, slots dragged off, right clicks. The pictures are written as
// screens/UnitPageEquip.png, UnitPageSquad.png, UnitPageSquadPortraits.png
// and UnitRowsNewMark.png under
// $ORMHOLD_TEST_OUTPUT for a person to look at.

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <vector>

#include "PageScreenTest.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Slots.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIRouting.h"
#include "research/TechItem.h"
#include "screens/ItemReport.h"
#include "screens/ItemSources.h"
#include "screens/ListRows.h"
#include "screens/PageSelect.h"
#include "screens/PageWidgets.h"
#include "screens/UnitPages.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

Vec2 ScreenPos(const UIRect* r) {
  Vec2 p{0, 0};
  for (; r; r = r->parent) p.x += r->x, p.y += r->y;
  return p;
}

template <class T>
std::vector<T*> FindAll(UIRect* root) {
  std::vector<T*> out;
  std::vector<UIRect*> open{root};
  while (!open.empty()) {
    UIRect* r = open.back();
    open.pop_back();
    if (auto* t = dynamic_cast<T*>(r); t && r->visible) out.push_back(t);
    for (UIRect* c : r->children) open.push_back(c);
  }
  return out;
}

class UnitPagesScreenTest : public PageScreenTest {
 protected:
  void SetUp() override {
    OpenGame("unit pages");
    ASSERT_FALSE(HasFatalFailure());
    CPlayer& player = CPlayer::Get();
    player.SetFlag(3);
    player.SetFlag(4);
    // Wake four crew members as the cryo page's button does.
    int n = 0;
    for (int i = 0; i < player.CrewCount() && n < 4; ++i)
      if (player.Unit(i)->mState == CS_CRYO) {
        player.CryoAction(i, nullptr);
        mCrew[n++] = i;
      }
    ASSERT_EQ(n, 4);
    // The cryo work order's staff work finishes each transition.
    for (int k = 0; k < 4; ++k) player.mCryo.Advance(mCrew[k], 2.0f);
    ASSERT_EQ(player.Unit(mCrew[3])->mState, CS_AWAKE);
    player.RefreshCounters();
    player.RecalcBase();
  }

  Slot* SlotOf(int id) {
    for (Slot* s : FindAll<Slot>(mShown))
      if (s->mSlotId == id) return s;
    return nullptr;
  }
  static Vec2 Centre(const Slot* s) {
    const Vec2 p = ScreenPos(s);
    return {p.x, p.y + 32 * s->mScale};
  }
  template <class Row>
  Row* RowWithKey(int key) {
    for (Row* r : FindAll<Row>(mShown))
      if (r->mKey == key) return r;
    return nullptr;
  }
  static Vec2 Centre(const UIRect* r) {
    const Vec2 p = ScreenPos(r);
    return {p.x + r->width / 2, p.y + r->height / 2};
  }
  int mCrew[4] = {};
  // Press, a frame with the pointer moved, release.
  void Drag(const Vec2& from, const Vec2& to, int button = 1) {
    UpdateHoverAt(from.x, from.y);
    OnMouseDown(button, from.x, from.y);
    Frames(1);
    UpdateHoverAt(to.x, to.y);
    Frames(1);
    OnMouseUp(button, to.x, to.y);
    Frames(1);
  }
  void Click(const Vec2& at, int button = 1) { Drag(at, at, button); }
  // A point on the centre picture clear of every slot.
  Vec2 Background() const {
    auto* quad = mShown->AsQuadLayout();
    const Vec2 p = ScreenPos(quad->mCentreImage);
    return {p.x + 6, p.y + quad->mCentreImage->height - 6};
  }
};


}  // namespace

TEST_F(UnitPagesScreenTest, EquipByDragAndUnequipByDragChangeTheStocksBothWays) {
  ProtoPage* page = Show(2);
  page->OnOpen();
  Frames(2);
  // A click on the crew row of the second woken crew member selects it.
  auto* crewRow = RowWithKey<UIListUnit>(mCrew[1]);
  ASSERT_NE(crewRow, nullptr);
  Click(Centre(crewRow));
  ASSERT_EQ(GetSelectedUnit(), CPlayer::Get().Unit(mCrew[1]));
  CUnit& unit = *CPlayer::Get().Unit(mCrew[1]);
  CPlayer::Get().PickJob(JOB_SOLDIER);  // two weapon slots
  for (int n = 0; n < 7; ++n) unit.StoreInSlotPlain(n, -1);
  unit.mAutoEquip = true;
  GetEquipItemList().mRebuild = 1;
  Frames(2);
  EXPECT_FALSE(dynamic_cast<UIUnit*>(page)->mRightScroll->visible);  // the "Auto-Equip" frame instead
  unit.mAutoEquip = false;
  Frames(2);
  // A researched weapon with two in stock, its group open in the stores.
  TechItem* weapon = nullptr;
  for (TechItem* item : GetTechList())
    if (!weapon && item->mResearched && item->mBatch && item->mSlotClass == 0) weapon = item;
  ASSERT_NE(weapon, nullptr);
  weapon->mStock = 2.0f;
  ASSERT_EQ(weapon->StockCount(), 2);
  GetPageSelection().mGroups.mItemTypes.SetAll(true);
  MarkStoresDirty();
  Frames(2);
  const int code = ItemRef::Encode(IK_ITEM, weapon->mIndex);
  const auto row = [&] { return RowWithKey<UIListItem>(weapon->mIndex); };
  ASSERT_NE(row(), nullptr);
  Slot* slot0 = SlotOf(0);
  ASSERT_NE(slot0, nullptr);

  // A row dropped where no slot is changes nothing.
  Drag(Centre(row()), Background());
  EXPECT_EQ(unit.mSlots[0].mContent, -1);
  EXPECT_EQ(weapon->StockCount(), 2);

  // Onto the first weapon slot: one fewer in the stores.
  Drag(Centre(row()), Centre(slot0));
  EXPECT_EQ(unit.mSlots[0].mContent, code);
  EXPECT_EQ(weapon->StockCount(), 1);
  // From slot 0 to slot 1 on a crew member on automatic equipment: moved,
  // the stock unchanged, and moving it by hand ends the automatic
  // equipment, so the stores list comes back.
  unit.mAutoEquip = true;
  Frames(1);
  auto* unitPage = dynamic_cast<UIUnit*>(page);
  EXPECT_TRUE(unitPage->mAutoFrame->visible);
  Drag(Centre(slot0), Centre(SlotOf(1)));
  EXPECT_EQ(unit.mSlots[0].mContent, -1);
  EXPECT_EQ(unit.mSlots[1].mContent, code);
  EXPECT_EQ(weapon->StockCount(), 1);
  EXPECT_FALSE(unit.mAutoEquip);
  Frames(1);
  EXPECT_TRUE(unitPage->mRightScroll->visible);
  EXPECT_FALSE(unitPage->mAutoFrame->visible);
  // The armour slot does not take a weapon.
  Drag(Centre(SlotOf(1)), Centre(SlotOf(2)));
  EXPECT_EQ(unit.mSlots[2].mContent, -1);
  EXPECT_EQ(unit.mSlots[1].mContent, code);

  Frames(2);
  mScreen.Snapshot("UnitPageEquip", "screens");

  // Dragged off the slot onto the picture: back in the stores.
  Drag(Centre(SlotOf(1)), Background());
  EXPECT_EQ(unit.mSlots[1].mContent, -1);
  EXPECT_EQ(weapon->StockCount(), 2);
  // A right click on the row puts it in the first free slot that takes it,
  // a right click on the slot takes it out again.
  Click(Centre(row()), 4);
  EXPECT_EQ(unit.mSlots[0].mContent, code);
  EXPECT_EQ(weapon->StockCount(), 1);
  Click(Centre(SlotOf(0)), 4);
  EXPECT_EQ(unit.mSlots[0].mContent, -1);
  EXPECT_EQ(weapon->StockCount(), 2);
}

TEST_F(UnitPagesScreenTest, MedicalBodyPartsStayUnderTheirProcedureTheSignsMayGo) {
  ProtoPage* page = Show(4);
  SelectEntry(SEL_UNIT, mCrew[2]);
  CUnit& unit = *CPlayer::Get().Unit(mCrew[2]);
  const int procedure = 123;  // any content code: the page only keeps or clears it
  for (int n = 15; n <= 20; ++n) unit.StoreInSlotPlain(n, procedure + n);
  Frames(2);
  ASSERT_NE(SlotOf(17), nullptr);
  // Dragging a body part off its slot does nothing.
  Drag(Centre(SlotOf(17)), Background());
  EXPECT_EQ(unit.mSlots[17].mContent, procedure + 17);
  struct Case {
    int slot;
    int after;
    bool signsRemoved;
  };
  const Case cases[] = {{15, 138, false}, {16, 139, false}, {17, 140, false},
                        {18, 141, false}, {19, 142, false}, {20, -1, true}};
  for (const Case& c : cases) {
    page->AssignSlot(c.slot, -1);
    EXPECT_EQ(unit.mSlots[c.slot].mContent, c.after) << c.slot;
    EXPECT_EQ(unit.mSignsRemoved, c.signsRemoved) << c.slot;
  }
  // Without a selected crew member nothing is usable, every slot reads
  // empty and the picture is blank.
  StoreSelection(SEL_UNIT, -1);
  EXPECT_FALSE(page->IsSlotUsable(16));
  EXPECT_EQ(page->SlotContent(16), -1);
  EXPECT_EQ(page->AsQuadLayout()->CentreImage(), "");
  SelectEntry(SEL_UNIT, mCrew[2]);
  EXPECT_EQ(page->AsQuadLayout()->CentreImage(), unit.mSex == 0 ? "Heads/MedicalM.BMP" : "Heads/MedicalF.BMP");
}

// A crippled body part with nothing being fitted shows the wound mark over
// its empty socket in place of the socket's pattern, and its label in red;
// the member's other parts and a crippled part with an augmentation on its
// way look as they did.
TEST_F(UnitPagesScreenTest, ACrippledBodyPartShowsItsWoundOnTheMedicalPage) {
  Show(4);
  SelectEntry(SEL_UNIT, mCrew[2]);
  CUnit& unit = *CPlayer::Get().Unit(mCrew[2]);
  for (int n = 15; n <= 20; ++n) unit.StoreInSlotPlain(n, -1);
  unit.mWounds = 0;
  Frames(2);
  const gfx::ReadbackImage whole = mScreen.Snapshot("MedicalWhole", "screens");
  unit.SetWound(17, false);   // the arm: nothing fitted
  unit.SetWound(18, false);   // the leg: an augmentation on its way
  unit.StoreInSlotPlain(18, 123);
  ASSERT_TRUE(unit.HasWound(17));
  Frames(2);
  const gfx::ReadbackImage hurt = mScreen.Snapshot("MedicalWounded", "screens");
  unit.StoreInSlotPlain(18, -1);
  Frames(2);
  const gfx::ReadbackImage legToo = mScreen.Snapshot("MedicalWoundedTwice", "screens");
  // The socket's middle: the wound mark lies from 0.2 to 0.8 of its side.
  const auto middle = [&](int id, const gfx::ReadbackImage& a, const gfx::ReadbackImage& b) {
    Slot* slot = SlotOf(id);
    const Vec2 p = ScreenPos(slot);
    const float w = 64 * slot->mScale;
    const int x = int(p.x - w / 2 + 0.3f * w), y = int(p.y + 0.3f * w);
    return SquareDifference(a, x, y, b, x, y, int(0.4f * w));
  };
  const auto reddish = [&](int id, const gfx::ReadbackImage& img) {
    Slot* slot = SlotOf(id);
    const Vec2 p = ScreenPos(slot);
    const float w = 64 * slot->mScale;
    int n = 0;
    for (int y = int(p.y + 0.25f * w); y < int(p.y + 0.75f * w); ++y)
      for (int x = int(p.x - 0.25f * w); x < int(p.x + 0.25f * w); ++x) {
        const testsupport::Rgba c = testsupport::At(img, x, y);
        n += c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80;
      }
    return n;
  };
  EXPECT_GT(middle(17, whole, hurt), 15.0) << "the arm's wound";
  EXPECT_GT(reddish(17, hurt), 20);
  EXPECT_EQ(reddish(17, whole), 0);
  EXPECT_LT(middle(19, whole, hurt), 1.0) << "the torso is whole";
  EXPECT_LT(middle(15, whole, hurt), 1.0) << "the eye is whole";
  // The leg's wound shows once nothing is fitted to it any more.
  EXPECT_LT(reddish(18, hurt), 5) << "the leg's augmentation is on its way";
  EXPECT_GT(reddish(18, legToo), 20);
}

// The perk and ability slots say what the selected member needs for the
// next one: on the perks page "Next Perk at Level 3" beside slot 14 at
// level 1 (at level 9 every perk slot is open and the slot shows only its
// short label there); on the psi page the next ability slot's psi cost
// ("Psi 50", the word in orange) over slot 7 while no ability slot is open,
// gone from there once all four are.
TEST_F(UnitPagesScreenTest, PerkAndAbilitySlotsTellWhatTheNextOneNeeds) {
  CUnit& unit = *CPlayer::Get().Unit(mCrew[1]);
  struct Case {
    const char* what;
    int page, slot;
    float dx, dy, w, h;  // the box looked at, from the slot's corner, in 64ths of the slot
  } cases[] = {
      {"the next perk's level", 5, 14, 72, 58, 200, 20},
      {"the next ability slot's psi cost", 3, 7, -6, 36, 70, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProtoPage* page = Show(c.page);
    page->OnOpen();
    SelectEntry(SEL_UNIT, mCrew[1]);
    const auto lit = [&](int level, float psi) {
      unit.mLevel = level;
      unit.mStats[ST_PSI].Current() = psi;
      unit.mDirty = false;
      Frames(2);
      const gfx::ReadbackImage img = mScreen.Snapshot(std::string("UnitPageHints") + std::to_string(c.page) +
                                                          "Level" + std::to_string(level), "screens");
      Slot* slot = SlotOf(c.slot);
      if (!slot) return -1;
      const Vec2 p = ScreenPos(slot);
      const float s = slot->mScale;
      const int x0 = int(p.x - 32 * s + c.dx * s), y0 = int(p.y + c.dy * s);
      // Pale text (the perk hint) or the orange "Psi" of the cost.
      int n = 0;
      for (int y = y0 - 4; y < y0 + int(c.h * s); ++y)
        for (int x = x0; x < x0 + int(c.w * s); ++x) {
          const testsupport::Rgba q = testsupport::At(img, x, y);
          n += c.page == 5 ? q.r + q.g + q.b > 300 : (q.r > 180 && q.g > 90 && q.g < 190 && q.b < 110);
        }
      return n;
    };
    const int hinted = lit(1, 11), open = lit(9, 130);
    EXPECT_GT(hinted, open + 10) << hinted << " lit pixels with the hint, " << open << " without";
  }
}

TEST_F(UnitPagesScreenTest, TheSquadIsPickedOnTheCrewListByDragAndByRightClick) {
  CPlayer& player = CPlayer::Get();
  for (int s = 78; s <= 93; ++s) player.SetSquadSlot(s, -1);
  ProtoPage* page = Show(22);
  ASSERT_NE(dynamic_cast<UISquad*>(page), nullptr);
  EXPECT_TRUE(page->IsAvailable());
  page->OnOpen();
  Frames(2);
  EXPECT_EQ(page->AsQuadLayout()->mLeftTitle->mLabel, "CREW");
  EXPECT_EQ(page->AsQuadLayout()->mCentreTitle->mLabel, "ACTIVE SQUAD");
  // A press selects the crew member and rebuilds the list: each drag finds
  // its row again.
  ASSERT_NE(RowWithKey<UIListSquad>(mCrew[2]), nullptr);
  // Dropped outside every slot: no squad member.
  Drag(Centre(RowWithKey<UIListSquad>(mCrew[2])), Background());
  for (int s = 78; s <= 89; ++s) EXPECT_EQ(player.SquadSlotContent(s), -1) << s;
  // Dragged onto the second hold.
  Drag(Centre(RowWithKey<UIListSquad>(mCrew[2])), Centre(SlotOf(79)));
  EXPECT_EQ(player.SquadSlotContent(79), ItemRef::Encode(IK_CREW, mCrew[2]));
  EXPECT_TRUE(player.Unit(mCrew[2])->mDeployed);
  // What a right click on a crew row does on the squad screen (this
  // fixture has no HUD to name the screen): the first free hold.
  CPlayer::Get().SquadButton(mCrew[0], nullptr);
  EXPECT_EQ(player.SquadSlotContent(78), ItemRef::Encode(IK_CREW, mCrew[0]));
  // Crew member 2 dragged on to another hold leaves the first.
  Drag(Centre(RowWithKey<UIListSquad>(mCrew[2])), Centre(SlotOf(81)));
  EXPECT_EQ(player.SquadSlotContent(79), -1);
  EXPECT_EQ(player.SquadSlotContent(81), ItemRef::Encode(IK_CREW, mCrew[2]));
  Frames(2);
  mScreen.Snapshot("UnitPageSquad", "screens");
}

TEST_F(UnitPagesScreenTest, TheCrewPagesSwapTheStatsForTheItemReportByTheSelection) {
  CUnit& unit = *CPlayer::Get().Unit(mCrew[1]);
  TechItem* item = nullptr;
  for (TechItem* t : GetTechList())
    if (!item && t->mResearched && t->mIndex > 0) item = t;
  ASSERT_NE(item, nullptr);
  struct Case {
    int page;
    bool swapper;     // the stats panel swaps with the report
    bool autoButton;  // the psi and equipment pages
  } cases[] = {{2, true, true}, {3, true, true}, {4, true, false}, {5, true, false}, {22, false, false}, {28, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ProtoPage* page = mPanel->Page(c.page);
    ASSERT_NE(page, nullptr);
    Show(c.page);
    SelectEntry(SEL_UNIT, mCrew[1]);
    Frames(2);
    ASSERT_EQ(GetSelectedUnit(), &unit);
    const auto stats = FindAll<StatusStats>(mShown);
    const auto reports = FindAll<UIItemReport>(mShown);
    auto* quad = mShown->AsQuadLayout();
    if (!c.swapper) {
      // The report alone: no stats panel anywhere on the page.
      EXPECT_TRUE(stats.empty());
      EXPECT_EQ(reports.size(), 1u);
      EXPECT_TRUE(FindAll<UISwapper>(mShown).empty());
    } else {
      // A crew member is the selection: the stats, titled with its name.
      ASSERT_EQ(stats.size(), 1u);
      EXPECT_TRUE(reports.empty());
      EXPECT_EQ(quad->mInfoTitle->mLabel, unit.mName);
      EXPECT_TRUE(quad->mNameButton->visible);
      // An item is the selection: the report instead, titled by the selection.
      SelectEntry(SEL_ITEM, item->mIndex);
      Frames(1);
      EXPECT_TRUE(FindAll<StatusStats>(mShown).empty());
      EXPECT_EQ(FindAll<UIItemReport>(mShown).size(), 1u);
      // No crew member selected: "Info..." and no rename button.
      StoreSelection(SEL_UNIT, -1);
      ShowCrewInfoTitle();
      EXPECT_EQ(quad->mInfoTitle->mLabel, "Info...");
      EXPECT_FALSE(quad->mNameButton->visible);
      SelectEntry(SEL_UNIT, mCrew[1]);
      Frames(1);
    }
    const auto buttons = FindAll<UIAutoButton>(mShown);
    ASSERT_EQ(buttons.size(), c.autoButton ? 1u : 0u);
    if (!c.autoButton) continue;
    // At the centre area's right edge, 177 pixels down; a click flips the
    // crew member's automatic equipment both ways.
    UIAutoButton* button = buttons[0];
    const UIRect* centre = quad->mCentreArea;
    EXPECT_FLOAT_EQ(button->x + button->width, centre->x + centre->width);
    EXPECT_FLOAT_EQ(button->y, centre->y + 177);
    EXPECT_FLOAT_EQ(button->width, 80);
    for (bool start : {true, false}) {
      unit.mAutoEquip = start;
      Frames(1);
      Click(Centre(button));
      EXPECT_EQ(unit.mAutoEquip, !start);
    }
  }
}

TEST_F(UnitPagesScreenTest, AWokenMemberIsNewUntilPutIntoASquadSlot) {
  CPlayer& player = CPlayer::Get();
  for (int s = 78; s <= 99; ++s) player.SetSquadSlot(s, -1);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(player.Unit(mCrew[k])->mAvailable) << k;
  ProtoPage* page = Show(22);
  page->OnOpen();
  Frames(2);
  // Dropped outside every slot: still new.
  Drag(Centre(RowWithKey<UIListSquad>(mCrew[2])), Background());
  EXPECT_TRUE(player.Unit(mCrew[2])->mAvailable);
  // Into a hold: no longer new; the others keep their mark, also when the
  // member is taken out of the squad again.
  Drag(Centre(RowWithKey<UIListSquad>(mCrew[2])), Centre(SlotOf(79)));
  ASSERT_EQ(player.SquadSlotContent(79), ItemRef::Encode(IK_CREW, mCrew[2]));
  EXPECT_FALSE(player.Unit(mCrew[2])->mAvailable);
  Drag(Centre(SlotOf(79)), Background());
  EXPECT_EQ(player.SquadSlotContent(79), -1);
  EXPECT_FALSE(player.Unit(mCrew[2])->mAvailable);
  for (int k : {0, 1, 3}) EXPECT_TRUE(player.Unit(mCrew[k])->mAvailable) << k;
  // The decoy squad's slots count as a squad too.
  ProtoPage* decoy = mPanel->Page(28);
  decoy->AssignSlot(95, ItemRef::Encode(IK_CREW, mCrew[3]));
  EXPECT_FALSE(player.Unit(mCrew[3])->mAvailable);

  // The new member's row carries the corner mark at its top-right corner,
  // the other rows none.
  ProtoPage* status = Show(1);
  ASSERT_NE(status, nullptr);
  StoreSelection(SEL_UNIT, mCrew[0]);
  Frames(3);
  const gfx::ReadbackImage img = mScreen.Snapshot("UnitRowsNewMark", "screens");
  const auto cornerLight = [&](int key) {
    const UIListUnit* row = RowWithKey<UIListUnit>(key);
    EXPECT_NE(row, nullptr) << key;
    if (!row) return 0;
    const Vec2 p = ScreenPos(row);
    const int right = int(p.x + row->width), top = int(p.y);
    int sum = 0;
    for (int y = top + 2; y < top + 18; ++y)
      for (int x = right - 20; x < right - 4; ++x) {
        const testsupport::Rgba c = testsupport::At(img, x, y);
        sum += c.r + c.g + c.b;
      }
    return sum;
  };
  const int markedRow = cornerLight(mCrew[1]), plainRow = cornerLight(mCrew[2]);
  EXPECT_GT(markedRow, plainRow + 16 * 16 * 60) << markedRow << " " << plainRow;
}

TEST_F(UnitPagesScreenTest, TheLoadLineLeavesTheDenseTextScaleBehind) {
  ProtoPage* page = Show(2);
  SelectEntry(SEL_UNIT, mCrew[1]);
  Frames(1);
  const CUnit& unit = *CPlayer::Get().Unit(mCrew[1]);
  for (float before : {1.0f, 0.5f, 0.75f}) {
    GetTextSwitches().mLineSpacing = before;
    DrawLoadLine(unit, Vec2{0, 0}, page->width, page->height);
    EXPECT_FLOAT_EQ(GetTextSwitches().mLineSpacing, 0.75f) << before;
  }
}

// A manned squad slot shows its crew member's face inside the socket, an
// empty one the socket's pattern: two members, two different faces, and an
// empty slot between them that looks like neither.
// A slot's assignment flash is the atlas's soft bubble (its region (0, 256)
// to (128, 384)) growing over the socket, not a flat white square: early in
// the flash, at nearly full alpha, the square it covers is lit and shaded
// from its middle to its edge.
TEST_F(UnitPagesScreenTest, TheAssignmentFlashIsTheAtlasBubbleNotAFlatSquare) {
  CPlayer& player = CPlayer::Get();
  for (int s = 78; s <= 93; ++s) player.SetSquadSlot(s, -1);
  ProtoPage* page = Show(22);
  page->OnOpen();
  Frames(2);
  Slot* slot = SlotOf(79);
  ASSERT_NE(slot, nullptr);
  const gfx::ReadbackImage before = mScreen.Snapshot("", "screens");
  slot->mFlashTime = 0.05f;
  Frames(1);
  const gfx::ReadbackImage flash = mScreen.Snapshot("UnitPageSlotFlash", "screens");
  const Vec2 p = ScreenPos(slot);
  const float s = slot->mScale;
  // The flash at 0.05 s: u = 0.19, a square of 96 s x 0.44 centred on
  // (p.x, p.y + 32 s); its middle half is sampled.
  const int size = int(96 * s * 0.44f), cx = int(p.x), cy = int(p.y + 32 * s);
  const int x0 = cx - size / 4, y0 = cy - size / 4, n = size / 2;
  ASSERT_GT(n, 4);
  EXPECT_GT(SquareDifference(before, x0, y0, flash, x0, y0, n), 10.0) << "the flash shows";
  int lo = 255, hi = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const testsupport::Rgba c = testsupport::At(flash, x0 + x, y0 + y);
      const int grey = (c.r + c.g + c.b) / 3;
      lo = std::min(lo, grey), hi = std::max(hi, grey);
    }
  EXPECT_GT(hi - lo, 24) << "shaded, not one flat white";
}

TEST_F(UnitPagesScreenTest, MannedSquadSlotsShowTheirMembersFaces) {
  CPlayer& player = CPlayer::Get();
  for (int s = 78; s <= 93; ++s) player.SetSquadSlot(s, -1);
  player.SetSquadSlot(78, ItemRef::Encode(IK_CREW, mCrew[0]));
  player.SetSquadSlot(80, ItemRef::Encode(IK_CREW, mCrew[3]));
  ASSERT_NE(player.Unit(mCrew[0])->mFaceId, player.Unit(mCrew[3])->mFaceId);
  ProtoPage* page = Show(22);
  page->OnOpen();
  Frames(3);
  // The middle half of each socket, clear of the frame and the job badge.
  int corner[3][2] = {};
  int side = 0;
  const int ids[3] = {78, 79, 80};
  for (int k = 0; k < 3; ++k) {
    Slot* slot = SlotOf(ids[k]);
    ASSERT_NE(slot, nullptr) << ids[k];
    const Vec2 p = ScreenPos(slot);
    const float w = 64 * slot->mScale;
    side = int(0.5f * w);
    corner[k][0] = int(p.x - w / 4);
    corner[k][1] = int(p.y + w / 4);
  }
  gfx::ReadbackImage img;
  const auto apart = [&](int a, int b) {
    return SquareDifference(img, corner[a][0], corner[a][1], img, corner[b][0], corner[b][1], side);
  };
  // The portraits fade in on the real clock: the picture is taken again
  // until the two faces have come apart, however busy the machine (at most
  // five seconds).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    Frames(1);
    img = mScreen.Snapshot("UnitPageSquadManned", "screens");
  } while (apart(0, 2) <= 12.0 && std::chrono::steady_clock::now() < until);
  EXPECT_GT(apart(0, 2), 12.0) << "the two members' faces";
  EXPECT_GT(apart(0, 1), 40.0) << "the first member and the empty slot";
  EXPECT_GT(apart(2, 1), 40.0) << "the second member and the empty slot";

  // A weapon in the first member's hands shows over the socket's lower
  // right quarter (from 36 of its 64 units), the face above it unchanged;
  // the weapon comes from the first weapon slot, else the second.
  TechItem* weapon = nullptr;
  for (TechItem* item : GetTechList())
    if (!weapon && item->mType == TT_WEAPON && item->mIcon >= 0) weapon = item;
  ASSERT_NE(weapon, nullptr);
  CUnit& armed = *player.Unit(mCrew[0]);
  for (int n : {0, 1}) armed.StoreInSlotPlain(n, -1);
  Frames(2);
  const gfx::ReadbackImage bare = mScreen.Snapshot("UnitPageSquadUnarmed", "screens");
  armed.StoreInSlotPlain(1, weapon->mIndex);
  Frames(2);
  const gfx::ReadbackImage withWeapon = mScreen.Snapshot("UnitPageSquadArmed", "screens");
  Slot* slot = SlotOf(78);
  const Vec2 p = ScreenPos(slot);
  const float s = slot->mScale;
  const int ox = int(p.x - 32 * s), oy = int(p.y);
  const int quarter = int(24 * s);
  EXPECT_GT(SquareDifference(bare, ox + int(40 * s), oy + int(40 * s), withWeapon, ox + int(40 * s), oy + int(40 * s),
                             quarter),
            15.0)
      << "the weapon's icon";
  EXPECT_LT(SquareDifference(bare, ox + int(8 * s), oy + int(8 * s), withWeapon, ox + int(8 * s), oy + int(8 * s),
                             quarter),
            2.0)
      << "the face above it";
  // The second member, unarmed, is drawn as before.
  const Vec2 q = ScreenPos(SlotOf(80));
  EXPECT_LT(SquareDifference(bare, int(q.x), int(q.y + 40 * s), withWeapon, int(q.x), int(q.y + 40 * s), quarter), 2.0);
}
