// Units and groups for the battle, and the player's side from the squad
// slots and the base's drone and creature slots, on the shipped tables.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "research/PackedResearchFixture.h"
#include "research/TechItem.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"
#include "support/ClearPlayer.h"

namespace {

// Checks how units, groups and the player's whole side come into being for a battle. Each test
// runs on loaded insight, creature class and unit tables, and the fixture clears the battlefield
// and the shared player afterwards. Some tests call the group and unit makers directly; the others
// fill player slots through Deploy or by hand, run SpawnPlayerSide and read the result back
// through Leaders. Stock, slots and the arena's terrain flag are shared state, so they must be set
// before the spawn call.
class SpawnTest : public PackedResearchFixture {
 protected:
  void LoadMore() override {
    LoadInsights();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
  }
  void UnloadMore() override {
    // The actors go first because they point at crew records held by the player. The tables are
    // then freed in the reverse order of LoadMore.
    RBattlefield::Get()->ClearActors();
    testsupport::ClearPlayer();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ClearInsights();
  }
  static int Item(const char* name) {
    const int index = FindTechIndex(name);
    EXPECT_GE(index, 0) << name;
    return index;
  }
  // A crew member in a squad slot, deployable or not (the slot is set as a
  // loaded game holds it, without the automatic equipment).
  static CUnit* Deploy(int slot, bool deployable = true) {
    CPlayer& p = CPlayer::Get();
    // The new unit's index is its position in mCrew, so it must be taken before the push_back; the
    // slot reference below is built after it and therefore uses size - 1.
    auto* unit = new CUnit(int(p.mCrew.size()), -1);
    unit->mDeployed = deployable;
    p.mCrew.push_back(unit);
    p.mSlots[slot - kFirstSquadId].mRef = ItemRef{IK_CREW, int(p.mCrew.size()) - 1};
    return unit;
  }
  // The group leaders of the player's side, in order.
  static std::vector<RActor*> Leaders() {
    std::vector<RActor*> out;
    // Group role 0 marks a leader or a single unit; followers have roles 1 and 2 and are left out.
    for (RActor* unit : RBattlefield::Get()->List(1))
      if (unit->mGroupRole == 0) out.push_back(unit);
    return out;
  }
};

TEST_F(SpawnTest, TurretsAndFortificationsStandAloneEveryOtherClassInThrees) {
  const struct {
    int classIndex, side, size;
  } cases[] = {{34, 1, 1}, {35, 2, 1}, {33, 1, 3}, {3, 1, 3}, {20, 2, 3}};
  std::vector<RActor*> group;
  for (const auto& c : cases) {
    // The vector still holds the previous case's deleted pointers, so the size check also requires
    // the call to replace the old content, not append to it.
    MakeActorGroup(group, BlankCrewUnit(), c.side, c.classIndex, 1, -1);
    ASSERT_EQ(int(group.size()), c.size) << c.classIndex;
    for (int i = 0; i < c.size; ++i) {
      const RActor& unit = *group[i];
      EXPECT_EQ(unit.mGroupRole, i) << c.classIndex;
      EXPECT_EQ(unit.mEnemy, c.side != 1) << c.classIndex;
      EXPECT_EQ(unit.mHealth, 100.0f);
      EXPECT_EQ(unit.mHealthMax, 100.0f);
      EXPECT_EQ(unit.mUnitIndex, 1);
      EXPECT_EQ(unit.GetCrew(), nullptr);  // the blank crew unit reads as none
      // The leader or single unit starts on the field, followers off it.
      EXPECT_EQ(unit.mInactive, i > 0) << c.classIndex << " member " << i;
    }
    // Links are not symmetrical: a leader reaches its followers at mGroup[1] and mGroup[2], while
    // each follower finds the leader at mGroup[0].
    if (c.size == 1) {
      EXPECT_EQ(group[0]->mGroup[0], nullptr);
      EXPECT_EQ(group[0]->mGroup[1], nullptr);
    } else {
      EXPECT_EQ(group[0]->mGroup[1], group[1]);
      EXPECT_EQ(group[0]->mGroup[2], group[2]);
      EXPECT_EQ(group[1]->mGroup[0], group[0]);
      EXPECT_EQ(group[2]->mGroup[0], group[0]);
    }
    for (RActor* unit : group) delete unit;
  }
}

TEST_F(SpawnTest, AFlightItemMakesAFlyerOfAnyClass) {
  const int harness = Item("Flight Harness");
  // One class that comes in threes and one that stands alone. Without an item the low four kind
  // bits are the class's own; with the harness they become 8 whatever the class says.
  for (int classIndex : {33, 34}) {
    RActor* walker = SpawnActor(nullptr, 1, classIndex, -1, -1);
    EXPECT_EQ(walker->mKindFlags & 15, CritterClass::Get(classIndex)->mFlags & 15) << classIndex;
    EXPECT_EQ(walker->mFlightItem, -1);
    RActor* flyer = SpawnActor(nullptr, 1, classIndex, -1, harness);
    EXPECT_EQ(flyer->mKindFlags & 15, 8u) << classIndex;
    EXPECT_EQ(flyer->mFlightItem, harness);
    delete walker;
    delete flyer;
  }
}

TEST_F(SpawnTest, InTheOpenAirTheHarnessGoesFirstThenTheSuitThenNobody) {
  const int harness = Item("Flight Harness"), suit = Item("Flight Suit");
  // With one harness and one suit in stock, slot 78 takes the harness and slot 80 the suit. Slot
  // 81 has its own suit, so 82 and 84 find nothing and stay behind.
  TechAt(harness)->mStock = 1;
  TechAt(suit)->mStock = 1;
  Deploy(78);
  Deploy(79, false);  // not deployable: not spawned, takes no gear
  Deploy(80);
  CUnit* geared = Deploy(81);
  geared->mSlots[3].mContent = ItemRef::Encode(IK_ITEM, suit);  // brings its own
  Deploy(82);
  Deploy(84);
  RArena::Get()->mTerrainFlag = 0;
  SpawnPlayerSide();
  const std::vector<RActor*> leaders = Leaders();
  ASSERT_EQ(leaders.size(), 3u);
  EXPECT_EQ(leaders[0]->GetCrew(), CPlayer::Get().mCrew[0]);
  EXPECT_EQ(leaders[0]->mFlightItem, harness);
  // Crew index 2, not 1: the member at index 1 sits in slot 79 and was passed over.
  EXPECT_EQ(leaders[1]->GetCrew(), CPlayer::Get().mCrew[2]);
  EXPECT_EQ(leaders[1]->mFlightItem, suit);
  EXPECT_EQ(leaders[2]->GetCrew(), geared);
  EXPECT_EQ(leaders[2]->mFlightItem, suit);
  EXPECT_EQ(RBattlefield::Get()->List(1).size(), 9u);  // each a group of three
  EXPECT_EQ(leaders[0]->mKindFlags & 15, 8u);

  // On a battle map nobody needs gear and every deployable member comes.
  RBattlefield::Get()->ClearActors();
  RArena::Get()->mTerrainFlag = 1;
  SpawnPlayerSide();
  // All of 78, 80, 81, 82 and 84 come now. Even the member with a suit in its own slot has no
  // flight item here.
  ASSERT_EQ(Leaders().size(), 5u);
  for (RActor* leader : Leaders()) EXPECT_EQ(leader->mFlightItem, -1);
}

TEST_F(SpawnTest, TheBaseSlotsSendDronesAndCreaturesArmedAndScaled) {
  CPlayer& p = CPlayer::Get();
  // The creature upgrades and their armour, researched; the cyborg is not.
  std::vector<std::unique_ptr<TechItem>> extra;
  auto& techs = GetTechList();
  const size_t shipped = techs.size();
  for (const char* name : {"Monster Bio Enhance", "Monster Cyborg", "Carapace Armor"}) {
    extra.push_back(std::make_unique<TechItem>());
    extra.back()->mName = name;
    // The index must equal the item's place in the list, so it is read before the push_back. The
    // list holds bare pointers while extra owns the items.
    extra.back()->mIndex = int(techs.size());
    extra.back()->mResearched = extra.size() != 2;
    techs.push_back(extra.back().get());
  }
  const int drone = Item("Scout Drone"), hound = Item("Raptor Hound"), wasp = Item("Storm Wasp");
  TechAt(hound)->mPrimary = 1;
  TechAt(wasp)->mPrimary = 2;
  ASSERT_NE(InsightAt(19), nullptr);
  // Equal lower and upper bounds leave no spread, so the strength is exact: 80 gives the drone
  // 0.8, and 60 from insight 18 gives both creatures 0.6.
  InsightAt(19)->mMinBonus = InsightAt(19)->mMaxBonus = 80;
  InsightAt(18)->mMinBonus = InsightAt(18)->mMaxBonus = 60;
  p.mSlots[90 - kFirstSquadId].mRef = ItemRef{IK_ITEM, drone};
  p.mSlots[91 - kFirstSquadId].mRef = ItemRef{IK_ITEM, hound};
  p.mSlots[93 - kFirstSquadId].mRef = ItemRef{IK_ITEM, wasp};
  SpawnPlayerSide();
  const std::vector<RActor*> leaders = Leaders();
  ASSERT_EQ(leaders.size(), 3u);
  const struct {
    int classIndex;
    const char* armour;
    float strength;
  } expected[] = {{15, "Microplate", 0.8f}, {3, "Carapace Armor", 0.6f}, {4, "Microplate", 0.6f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(leaders[i]->mClassIndex, expected[i].classIndex) << i;
    EXPECT_EQ(leaders[i]->GetArmourItem(), Item(expected[i].armour)) << i;
    EXPECT_FLOAT_EQ(leaders[i]->mStrength, expected[i].strength) << i;
    // The last follower is checked too, since the strength has to reach the whole group and not
    // just its leader.
    EXPECT_FLOAT_EQ(leaders[i]->mGroup[2]->mStrength, expected[i].strength) << i;
  }
  // Drops the added pointers before extra frees the items. It has to wait until after the loop,
  // which still looks up Carapace Armor by name.
  techs.resize(shipped);
}

}  // namespace
