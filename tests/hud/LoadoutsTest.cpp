// The squad loadouts and their page in a real new game: the saved form byte
// for byte, loads that claim more than the game makes, the crew named by
// id, the squad's first pick of stock, and the preview that leaving the
// page puts back.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "battle/RBattlefield.h"
#include "core/files/SArc.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/widgets/ScrollList.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/Loadouts.h"
#include "hud/LoadoutsPage.h"
#include "gui/pages/PageSelection.h"
#include "hud/TooltipText.h"
#include "gui/text/MarkupStyles.h"
#include "hud/HudTextPieces.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/Lander.h"

namespace {

constexpr int kLoadoutsScreen = 38, kSquadScreen = 37;

// Little-endian words as the archive writes them.
struct Bytes {
  std::vector<unsigned char> b;
  Bytes& I(int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(uint32_t(v) >> (8 * k)));
    return *this;
  }
  Bytes& S(const std::string& s) {
    I(static_cast<int32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

std::vector<unsigned char> Save(LoadoutCollection& c) {
  std::vector<unsigned char> buffer(1 << 16);
  SArc arc(false, buffer.data(), buffer.size());
  c.Serialise(arc);
  EXPECT_FALSE(arc.Failed());
  buffer.resize(arc.Cursor());
  return buffer;
}

// Loads the bytes into the collection; true when the archive took them whole.
bool Load(LoadoutCollection& c, std::vector<unsigned char> bytes) {
  SArc arc(true, bytes.data(), bytes.size());
  c.Serialise(arc);
  return !arc.Failed() && arc.Remaining() == 0;
}

class LoadoutsTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    StartGameFromMenus();
    ASSERT_FALSE(HasFatalFailure());
    mHud = HUD::Get();
  }
  static CPlayer& P() { return CPlayer::Get(); }
  // Crew member i awake, unhurt and free to deploy.
  static CUnit& Ready(int i) {
    CUnit& unit = *P().Unit(i);
    unit.mState = unit.mTargetState = CS_AWAKE;
    unit.mWounds = 0;
    EXPECT_TRUE(unit.CanDeploy()) << "crew member " << i;
    return unit;
  }
  static void EmptySquad() {
    for (int s = 78; s <= 93; ++s) P().SetSquadSlot(s, -1);
  }
  static int32_t CrewCode(int i) { return ItemRef::Encode(IK_CREW, i); }
  HUD* mHud = nullptr;
};

}  // namespace

// ---- the saved form

TEST_F(LoadoutsTest, TheArchiveHoldsEverySlotAsThePartLaysItOutAndReadsBackTheSame) {
  LoadoutCollection c;
  LoadoutSlot& b = *c.Slot(1);
  for (int k = 0; k < kLoadoutSummary; ++k) b.summary[k] = k < 6 ? k % 5 : (k == 12 ? 44 : -3);
  b.summary[2] = -1;
  b.sections[0] = {{4103, 5}, {4103, 17}};
  b.sections[1] = {{4097, 78}, {4098, 1003}, {4097, 90}, {4098, 21}};
  b.sections[2] = {{4097, 3}, {4099, 2}, {4100, 4}, {4101, 1}, {4102, 0}, {0, 17}, {11, 2007}};
  b.sections[3] = {{4097, 0}, {0, 3}, {1, 6}, {2, 8}, {3, 6}};

  Bytes want;
  want.I(7);
  const char* names[7] = {"A", "B", "C", "D", "E", "F", "REVERT"};
  for (int i = 0; i < 7; ++i) {
    want.S(names[i]).I(i).I(16);
    for (int k = 0; k < 16; ++k) want.I(i == 1 ? b.summary[k] : -3);
    want.I(4);
    if (i != 1) {
      want.I(0).I(0).I(0).I(0);
      continue;
    }
    want.I(2).I(4103).I(5).I(4103).I(17);
    want.I(4).I(4097).I(78).I(4098).I(1003).I(4097).I(90).I(4098).I(21);
    want.I(7).I(4097).I(3).I(4099).I(2).I(4100).I(4).I(4101).I(1).I(4102).I(0).I(0).I(17).I(11).I(2007);
    want.I(5).I(4097).I(0).I(0).I(3).I(1).I(6).I(2).I(8).I(3).I(6);
  }
  ASSERT_EQ(Save(c), want.b);

  LoadoutCollection back;
  ASSERT_TRUE(Load(back, want.b));
  ASSERT_EQ(back.SlotCount(), 7);
  EXPECT_EQ(back.Slot(6)->name, "REVERT");
  EXPECT_EQ(back.Slot(1)->Label(), "Loadout B");
  EXPECT_EQ(back.Slot(1)->summary[12], 44);
  EXPECT_EQ(back.Slot(1)->summary[2], -1);
  EXPECT_EQ(back.Slot(1)->PairAt(2, 6).value, 2007);
  EXPECT_EQ(back.Slot(1)->PairAt(1, 1).value, 1003);
  EXPECT_TRUE(back.Slot(0)->IsEmpty());
  EXPECT_TRUE(back.Slot(1)->HasContent());
  EXPECT_EQ(Save(back), want.b);

  // The form a save of the empty stand-in wrote: seven named empty slots.
  Bytes empty;
  empty.I(7);
  for (int i = 0; i < 7; ++i) {
    empty.S(names[i]).I(i).I(16);
    for (int k = 0; k < 16; ++k) empty.I(-3);
    empty.I(4).I(0).I(0).I(0).I(0);
  }
  LoadoutCollection old;
  ASSERT_TRUE(Load(old, empty.b));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(old.Slot(i)->IsEmpty()) << i;
  EXPECT_EQ(old.Slot(3)->name, "D");
}

TEST_F(LoadoutsTest, ALoadClaimingMoreThanTheGameMakesIsRefusedAndStoredIndicesAreBounded) {
  // Slots "X" (as many as the count says, up to eight), each with the
  // summary entries its count says and a first section of one pair, then as
  // many empty sections as the section count asks for: every count but the
  // pair count is backed by bytes.
  auto file = [](int32_t slots, int32_t index, int32_t summary, int32_t sections, int32_t pairs) {
    Bytes f;
    f.I(slots);
    for (int s = 0; s < std::clamp(slots, 1, 8); ++s) {
      f.S("X").I(index).I(summary);
      for (int k = 0; k < std::min(summary, 20); ++k) f.I(-1);
      f.I(sections).I(pairs).I(4097).I(78);
      for (int k = 1; k < std::min(sections, 8); ++k) f.I(0);
    }
    return f.b;
  };
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } refused[] = {
      {"eight slots", file(8, 0, 16, 1, 1)},
      {"a negative slot count", file(-1, 0, 16, 1, 1)},
      {"seventeen summary entries", file(1, 0, 17, 1, 1)},
      {"five sections", file(1, 0, 16, 5, 1)},
      {"more pairs than bytes", file(1, 0, 16, 1, 2)},
      {"two billion pairs", file(1, 0, 16, 1, 0x7fffffff)},
  };
  for (const auto& row : refused) {
    LoadoutCollection c;
    EXPECT_FALSE(Load(c, row.bytes)) << row.what;
  }
  // Within the limits: the stored index gives way to the slot's place, and a
  // short summary keeps "not unlocked" for the rest.
  LoadoutCollection c;
  ASSERT_TRUE(Load(c, file(1, 1000000, 3, 1, 1)));
  ASSERT_EQ(c.SlotCount(), 1);
  EXPECT_EQ(c.Slot(0)->index, 0);
  EXPECT_EQ(c.Slot(0)->summary[2], -1);
  EXPECT_EQ(c.Slot(0)->summary[3], -3);
  c.Slot(0)->Capture(c);
  EXPECT_EQ(c.Active(), 0);
  c.SetActive(5);  // no such slot: the active one stays
  EXPECT_EQ(c.Active(), 0);
}

TEST_F(LoadoutsTest, StoredPairsNamingNothingThereIsAreSkippedWhenApplied) {
  CPlayer& player = P();
  CUnit& a = Ready(4);
  a.mJob = JOB_ENGINEER, a.mFireteam = 2;
  EmptySquad();
  int32_t* team9 = RBattlefield::SquadRow(9);
  const int32_t before9[4] = {team9[0], team9[1], team9[2], team9[3]};
  const int32_t nine0 = RBattlefield::SquadRow(0)[0];

  LoadoutSlot slot;
  slot.sections[1] = {{4097, 77}, {4098, CrewCode(a.mId)}, {4097, 94}, {4098, 7},
                      {4097, 79}, {4098, 999999}, {4097, 80}, {4098, 2001}, {4097, 81}, {4098, 1000 + 9999}};
  slot.sections[2] = {{4097, 9999}, {4099, JOB_MEDICAL}, {4097, a.mId}, {4101, 42}, {4099, 77}, {4100, -5}, {20, 3}};
  slot.sections[3] = {{4097, 10}, {0, 99}, {4097, 9}, {4, 99}, {-1, 99}, {1, 55}};
  slot.Apply();

  for (int s = 78; s <= 93; ++s) EXPECT_EQ(player.SquadSlotContent(s), -1) << s;
  EXPECT_EQ(a.mJob, JOB_ENGINEER);
  EXPECT_EQ(a.mFireteam, 2);
  EXPECT_EQ(a.mSlots[20].mContent, -1);
  for (int i = 0; i < player.CrewCount(); ++i)
    if (player.Unit(i) != &a) EXPECT_NE(player.Unit(i)->mJob, 77);
  EXPECT_EQ(team9[0], before9[0]);
  EXPECT_EQ(team9[1], 55);
  EXPECT_EQ(team9[2], before9[2]);
  EXPECT_EQ(team9[3], before9[3]);
  EXPECT_EQ(RBattlefield::SquadRow(0)[0], nine0);
}

// ---- capture and apply

TEST_F(LoadoutsTest, CrewMembersAreNamedByIdSoAReorderedCrewGetsEachOwnLoadout) {
  CPlayer& player = P();
  CUnit& a = Ready(5);
  CUnit& b = Ready(6);
  EmptySquad();
  a.mJob = JOB_MEDICAL, a.mRole = 3, a.mFireteam = 1, a.mAutoEquip = false;
  b.mJob = JOB_SCAVENGER, b.mRole = 1, b.mFireteam = 4, b.mAutoEquip = false;
  player.SetSquadSlot(80, CrewCode(5));
  RBattlefield::SquadRow(2)[3] = 11;
  LoadoutCollection& loadouts = player.mLoadouts;
  LoadoutSlot& saved = *loadouts.Slot(2);
  saved.Capture(loadouts);
  EXPECT_EQ(loadouts.Active(), 2);
  // The squad slot names a's id; the summary shows a's job.
  EXPECT_EQ(saved.summary[2], JOB_MEDICAL);
  EXPECT_EQ(saved.summary[0], -1);
  EXPECT_EQ(saved.summary[6], -3);  // a new game's hull opens six squad slots

  // A recruit at the front of the list moves everyone one place on.
  EmptySquad();
  std::rotate(player.mCrew.begin(), player.mCrew.end() - 1, player.mCrew.end());
  ASSERT_EQ(player.Unit(6), &a);
  a.mJob = b.mJob = JOB_SOLDIER;
  a.mFireteam = b.mFireteam = 0;
  RBattlefield::SquadRow(2)[3] = 6;
  saved.Apply();
  EXPECT_EQ(player.SquadSlotContent(80), CrewCode(6));
  EXPECT_TRUE(a.mDeployed);
  EXPECT_EQ(a.mJob, JOB_MEDICAL);
  EXPECT_EQ(a.mRole, 3);
  EXPECT_EQ(a.mFireteam, 1);
  EXPECT_EQ(b.mJob, JOB_SCAVENGER);
  EXPECT_EQ(b.mFireteam, 4);
  EXPECT_EQ(RBattlefield::SquadRow(2)[3], 11);

  // The battle's list of the squad's crew, in slot order.
  player.SetSquadSlot(78, CrewCode(7));
  std::vector<CUnit*> squad;
  CollectSquadCrew(squad);
  EXPECT_EQ(squad, (std::vector<CUnit*>{player.Unit(7), &a}));
}

TEST_F(LoadoutsTest, TheSquadTakesStockLimitedItemsBeforeTheRestOfTheCrew) {
  CPlayer& player = P();
  // An item with one in stock that both crew members held when captured;
  // the one outside the squad comes first in the list.
  TechItem* item = nullptr;
  for (TechItem* t : GetTechList())
    if (t && t->mIndex > 0 && t->mType == TT_WEAPON) {
      item = t;
      break;
    }
  ASSERT_NE(item, nullptr);
  const bool batch = item->mBatch;
  const float stock = item->mStock;
  const struct {
    const char* what;
    int squadMember, other;
  } rows[] = {{"the later member in the squad", 8, 7}, {"the earlier member in the squad", 7, 8}};
  for (const auto& row : rows) {
    EmptySquad();
    CUnit& in = Ready(row.squadMember);
    CUnit& out = Ready(row.other);
    item->mBatch = true;
    item->mStock = 1.0f;
    LoadoutSlot slot;
    slot.sections[1] = {{4097, 78}, {4098, CrewCode(in.mId)}};
    slot.sections[2] = {{4097, P().Unit(7)->mId}, {4102, 0}, {0, item->mIndex},
                        {4097, P().Unit(8)->mId}, {4102, 0}, {0, item->mIndex}};
    slot.Apply();
    EXPECT_EQ(in.mSlots[0].mContent, item->mIndex) << row.what;
    EXPECT_EQ(out.mSlots[0].mContent, -1) << row.what;
    EXPECT_LT(item->mStock, 1.0f) << row.what;
    in.ClearSlot(0);
  }
  item->mBatch = batch;
  item->mStock = stock;
  (void)player;
}

TEST_F(LoadoutsTest, AWoundedMemberIsLeftOutAndPerksNeverChange) {
  CPlayer& player = P();
  CUnit& a = Ready(9);
  EmptySquad();
  player.SetSquadSlot(78, CrewCode(9));
  a.mSlots[11].mContent = 2003;
  LoadoutCollection& loadouts = player.mLoadouts;
  loadouts.Slot(0)->Capture(loadouts);
  a.mWounds = 1;  // wounded: no longer fit to deploy
  a.mSlots[11].mContent = 2005;
  EmptySquad();
  loadouts.Slot(0)->Apply();
  EXPECT_EQ(player.SquadSlotContent(78), -1);
  EXPECT_FALSE(a.mDeployed);
  EXPECT_EQ(a.mSlots[11].mContent, 2005);

  // The perk records restore only empty perk slots, by crew id.
  std::vector<PerkRecord> perks;
  CapturePerks(perks);
  a.mSlots[11].mContent = -1;
  a.mSlots[12].mContent = 2005;  // the recorded perk is held elsewhere now
  P().Unit(10)->mSlots[11].mContent = -1;
  std::rotate(player.mCrew.begin(), player.mCrew.begin() + 1, player.mCrew.end());
  RestorePerks(perks);
  EXPECT_EQ(a.mSlots[11].mContent, -1);
}

// ---- the page

TEST_F(LoadoutsTest, TheLoadoutsPageIsTheMissionGroupsPage23AndOpensWithFlag6AtHome) {
  BigPanel* panel = mHud->GetBigPanel();
  ASSERT_NE(panel, nullptr);
  auto* page = dynamic_cast<UILoadouts*>(panel->Page(23));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->mTabGroup, 6);
  EXPECT_EQ(page->mLeftTitle->mLabel, "Saved Loadouts");
  EXPECT_EQ(page->mCentreTitle->mLabel, "Stored Loadout");
  EXPECT_FALSE(page->mRightArea->visible);
  ASSERT_NE(page->FindEntry(93), nullptr);
  const struct {
    bool flag;
    int lander;
    bool available;
  } rows[] = {{false, LANDER_HOME, false}, {true, LANDER_HOME, true},      {true, LANDER_LAUNCHING, true},
              {true, LANDER_TRAVELLING, false}, {true, LANDER_ARRIVED, false}};
  for (const auto& row : rows) {
    if (row.flag) P().SetFlag(6);
    else P().ClearFlag(6);
    Lander::Live().mState = row.lander;
    EXPECT_EQ(page->IsAvailable(), row.available) << row.flag << " " << row.lander;
  }
  Lander::Live().mState = LANDER_HOME;
}

TEST_F(LoadoutsTest, LeavingThePageWithoutSavingPutsTheSquadBackAsItWas) {
  CPlayer& player = P();
  Ready(11);
  Ready(12);
  EmptySquad();
  player.SetSquadSlot(78, CrewCode(12));
  LoadoutCollection& loadouts = player.mLoadouts;
  loadouts.Slot(1)->Capture(loadouts);  // "B": member 12 in slot 78
  EmptySquad();
  player.SetSquadSlot(78, CrewCode(11));
  player.Unit(11)->mJob = JOB_RESEARCH;

  // Each way of leaving: another page, the page's X, closing the big panel.
  const struct {
    const char* how;
    int leave;  // 0 another page, 1 TAP_EXIT, 2 CLOSE_PANEL
  } rows[] = {{"to the squad page", 0}, {"by the page's X", 1}, {"by closing the big panel", 2}};
  for (const auto& row : rows) {
    StoreSelection(kSelLoadout, 6);  // REVERT selected: the page picks "A"
    mHud->ShowScreen(kLoadoutsScreen);
    EXPECT_EQ(SelectedIfKind(kSelLoadout), 0) << row.how;
    EXPECT_EQ(loadouts.Active(), 6) << row.how;
    // "A" is empty: an empty squad design.
    EXPECT_EQ(player.SquadSlotContent(78), -1) << row.how;
    // Previewing "B" with the mouse's row press.
    UIListLoadouts(1).OnPress(1);
    EXPECT_EQ(player.SquadSlotContent(78), CrewCode(12)) << row.how;
    if (row.leave == 0) mHud->ShowScreen(kSquadScreen);
    else PostUIEvent(UIEvent{row.leave == 1 ? TAP_EXIT : CLOSE_PANEL, 0}, 1);
    EXPECT_NE(mHud->CurrentScreenIndex(), kLoadoutsScreen) << row.how;
    EXPECT_EQ(player.SquadSlotContent(78), CrewCode(11)) << row.how;
    EXPECT_EQ(player.Unit(11)->mJob, JOB_RESEARCH) << row.how;
    EXPECT_FALSE(loadouts.InPreview()) << row.how;
    mHud->ShowScreen(-1);
  }
}

TEST_F(LoadoutsTest, SaveAndRestoreThroughThePagesEventsDecideWhatStaysOnLeaving) {
  CPlayer& player = P();
  Ready(13);
  Ready(14);
  EmptySquad();
  player.SetSquadSlot(78, CrewCode(14));
  LoadoutCollection& loadouts = player.mLoadouts;
  loadouts.Slot(4)->Capture(loadouts);  // "E": member 14
  EmptySquad();
  player.SetSquadSlot(78, CrewCode(13));

  // Save into "C": the squad as it was on opening (13), and "C" is active.
  mHud->ShowScreen(kLoadoutsScreen);
  PostUIEvent(UIEvent{TAP_LOADOUTS, 2}, 1);
  EXPECT_EQ(SelectedIfKind(kSelLoadout), 2);
  PostUIEvent(UIEvent{TAP_LOADOUTS, 4}, 4);  // the right button previews "E"
  EXPECT_EQ(player.SquadSlotContent(78), CrewCode(14));
  PostUIEvent(UIEvent{TAP_LOADOUTS, 2}, 1);
  PostUIEvent(UIEvent{SAVE_LOADOUT, -1}, 1);
  EXPECT_EQ(loadouts.Active(), 2);
  EXPECT_TRUE(loadouts.Slot(2)->HasContent());
  EXPECT_EQ(player.SquadSlotContent(78), CrewCode(13));
  // Restoring the empty "D" changes nothing.
  PostUIEvent(UIEvent{TAP_LOADOUTS, 3}, 1);
  PostUIEvent(UIEvent{RESTORE_LOADOUT, -1}, 1);
  EXPECT_EQ(loadouts.Active(), 2);
  // Restoring "E" makes it the squad design the page leaves.
  PostUIEvent(UIEvent{TAP_LOADOUTS, 4}, 1);
  PostUIEvent(UIEvent{RESTORE_LOADOUT, -1}, 1);
  EXPECT_EQ(loadouts.Active(), 4);
  mHud->ShowScreen(-1);
  EXPECT_EQ(player.SquadSlotContent(78), CrewCode(14));

  // A right press on a saved row previews it and makes it active; on an
  // empty row it only previews.
  mHud->ShowScreen(kLoadoutsScreen);
  UIListLoadouts(2).OnPress(4);
  EXPECT_EQ(loadouts.Active(), 2);
  UIListLoadouts(5).OnPress(4);
  EXPECT_EQ(loadouts.Active(), 2);
  // While the page shows, its slots cannot be emptied: they show a preview.
  EXPECT_FALSE(IsSlotRemovable(78));
  mHud->ShowScreen(kSquadScreen);
  EXPECT_TRUE(IsSlotRemovable(78));
  EXPECT_EQ(player.SquadSlotContent(78), CrewCode(13));

  // The rows' tooltips: an empty slot and a saved one.
  TooltipText::Placement at;
  EXPECT_EQ(TooltipText::Compose(71, 3, at), MarkupTitle("LOADOUT SLOT D") + "\n\r" + UIColourTag(3) + "EMPTY<#>\n\r");
  EXPECT_EQ(TooltipText::Compose(71, 2, at), MarkupTitle("LOADOUT SLOT C") + "\n\r" + UIColourTag(5) + "SAVED<#>\n\r" +
                                                 ActionHintLine(12, "Restore: Make this the Active Loadout"));
}

TEST_F(LoadoutsTest, TheLoadoutsGroupCollapsesToItsTitleRow) {
  InterfaceScrollList list;
  list.width = 270;
  ASSERT_TRUE(LoadoutsGroupOpen());
  GetLoadoutsSrc().MakeRows(list);
  EXPECT_EQ(list.children.size(), 7u);  // the title and "A" .. "F"
  PostUIEvent(UIEvent{TAP_LOADOUTSGROUP, 0}, 1);
  EXPECT_FALSE(LoadoutsGroupOpen());
  list.DeleteRows();
  GetLoadoutsSrc().MakeRows(list);
  EXPECT_EQ(list.children.size(), 1u);
  PostUIEvent(UIEvent{TAP_LOADOUTSGROUP, 0}, 1);
  EXPECT_TRUE(LoadoutsGroupOpen());
  // The rows' labels and events.
  UIListLoadouts row(3);
  EXPECT_EQ(row.RowLabel(), "Loadout D");
  EXPECT_EQ(row.mEvent.code, TAP_LOADOUTS);
  EXPECT_EQ(row.mTooltip.code, 71);
}

TEST_F(LoadoutsTest, AGameSavedWithLoadoutsGivesThemBackAndAnOlderOneGivesSevenEmptySlots) {
  CPlayer& player = P();
  Ready(15);
  EmptySquad();
  player.SetSquadSlot(79, CrewCode(15));
  LoadoutCollection& loadouts = player.mLoadouts;
  loadouts.Slot(5)->Capture(loadouts);
  const int savedVersion = SaveVersion;
  for (const int version : {137, kCurrentSaveVersion}) {
    SaveVersion = version;
    PlayerSave out = PlayerSave::Capture(player);
    std::vector<unsigned char> buffer(size_t{1} << 26);
    SArc w(false, buffer.data(), buffer.size());
    out.Serialise(w);
    ASSERT_FALSE(w.Failed());
    PlayerSave in;
    SArc r(true, buffer.data(), w.Cursor());
    in.Serialise(r);
    ASSERT_FALSE(r.Failed()) << version;
    EXPECT_EQ(r.Remaining(), 0u) << version;
    ASSERT_EQ(in.mLoadouts.SlotCount(), 7);
    if (version == 137) {
      for (int i = 0; i < 7; ++i) EXPECT_TRUE(in.mLoadouts.Slot(i)->IsEmpty()) << i;
    } else {
      EXPECT_EQ(in.mLoadouts.Slot(5)->name, "F");
      EXPECT_EQ(in.mLoadouts.Slot(5)->summary[1], player.Unit(15)->mJob);
      EXPECT_EQ(in.mLoadouts.Slot(5)->PairAt(1, 1).value, CrewCode(player.Unit(15)->mId));
      EXPECT_FALSE(in.mLoadouts.InPreview());
    }
  }
  SaveVersion = savedVersion;
}

TEST_F(LoadoutsTest, ACrewCopyIntoAMemoryArchiveNeverWritesPastItsBuffer) {
  // A buffer too short for a crew member's record, with a guard after it.
  std::vector<unsigned char> bytes(256 + 64, 0xA5);
  SArc arc(false, bytes.data(), 256);
  P().Unit(0)->Serialise(arc);
  EXPECT_TRUE(arc.Failed());
  EXPECT_LE(arc.Cursor(), 256u);
  for (size_t i = 256; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0xA5) << i;
  // The player's section copies each crew member whole.
  PlayerSave save = PlayerSave::Capture(P());
  ASSERT_EQ(save.mCrew.size(), 100u);
  EXPECT_EQ(save.mCrew[37]->mName, P().Unit(37)->mName);
  EXPECT_EQ(save.mCrew[37]->mId, P().Unit(37)->mId);
}
