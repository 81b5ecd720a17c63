// The item lists: researched items by item type under headings that all
// start collapsed and open together in every list, the slot-kind and
// in-stock filters, and what the production lists leave out.

#include <gtest/gtest.h>

#include "ListFixture.h"
#include "events/EventCodes.h"
#include "screens/PageTaps.h"
#include "screens/ItemSources.h"

namespace {

using Strings = std::vector<std::string>;

class ItemSources : public ListFixture {
 protected:
  TechItem& Item(const char* name, int type, int slot, float stock, bool researched = true, uint64_t flags = 0) {
    TechItem& item = mTech.Add(name, type, flags);
    item.mSlotClass = slot;
    item.mBatch = true;
    item.mStock = stock;
    item.mResearched = researched;
    return item;
  }
  static void Install(int module, const TechItem& item) {
    RModule* m = CPlayer::Get().ModuleById(module);
    m->mTarget = item.mIndex;
    m->mDone = true;
  }
  static void Open(int type) { ToggleListGroup(TAP_CAT, type); }
};

TEST_F(ItemSources, HeadingsStartCollapsedAndOpenInEveryItemList) {
  Item("Scrap", TT_RESOURCE, 255, 5);
  const TechItem& rifle = Item("Rifle", TT_WEAPON, 0, 2);
  Item("Pistol", TT_WEAPON, 0, 0);
  Item("Vest", TT_ARMOR, 2, 1);
  Item("Rover", TT_DRONE, 90, 1);
  Item("Prototype", TT_WEAPON, 0, 3, false);  // not researched
  ItemSrc equip{0, 2, 3};
  Build(equip);
  // Only headings, one per type with a passing item; no resource, no drone.
  EXPECT_EQ(Rows(), (Strings{"[Weapon -]", "[Armor -]"}));
  EXPECT_EQ(TitleCommand("Weapon").code, TAP_CAT);
  EXPECT_EQ(TitleCommand("Weapon").argument, TT_WEAPON);

  Open(TT_WEAPON);
  EXPECT_TRUE(IsPageDirty());
  Build(equip);
  // Highest tech index first inside a type.
  EXPECT_EQ(Rows(), (Strings{"[Weapon]", "Pistol", "Rifle", "[Armor -]"}));
  // The row posts its item and its holder carries the item tooltip.
  UIPanel* holder = Holder("Rifle");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->mTooltip.code, 69);
  EXPECT_EQ(holder->mTooltip.argument, rifle.mIndex);
  EXPECT_EQ(RowIn(holder)->mEvent.code, TAP_ITEM);
  EXPECT_EQ(RowIn(holder)->mKey, rifle.mIndex);

  // The same flag opens the type in another list; every type there.
  ItemSrc all{};
  Build(all);
  EXPECT_EQ(Rows(), (Strings{"[Resource -]", "[Weapon]", "Pistol", "Rifle", "[Armor -]", "[Drone -]"}));

  // In stock only: the pistol with none held is left out, the rifle stays.
  equip.mInStockOnly = 1;
  Build(equip);
  EXPECT_EQ(Rows(), (Strings{"[Weapon]", "Rifle", "[Armor -]"}));
  // With no weapon held the weapon heading goes too.
  TechAt(rifle.mIndex)->mStock = 0;
  Build(equip);
  EXPECT_EQ(Rows(), (Strings{"[Armor -]"}));
}

TEST_F(ItemSources, ProductionListsLeaveOutWhatTheBaseCannotTakeAgain) {
  Item("Scrap", TT_RESOURCE, 255, 5);
  const TechItem& plating = Item("Plating", TT_VEHICLE_UPGRADES, 67, 0, true, testsupport::Bit(TF_UNIQUE));
  const TechItem& winch = Item("Winch", TT_VEHICLE_UPGRADES, 67, 0);
  const TechItem& hullA = Item("Hull A", TT_SHIP, 58, 0);
  Item("Hull B", TT_SHIP, 58, 0);
  const TechItem& quarters = Item("Quarters", TT_MODULE, 42, 0);
  const TechItem& lab = Item("Lab", TT_MODULE, 46, 0);
  const TechItem& dome = Item("Dome", TT_MODULE, 21, 0, true, testsupport::Bit(TF_UNIQUE));
  const TechItem& hut = Item("Hut", TT_MODULE, 21, 0);
  for (int t : {TT_VEHICLE_UPGRADES, TT_SHIP, TT_MODULE}) Open(t);

  ProdSrc ship{58, 67};
  Build(ship);
  EXPECT_EQ(Rows(), (Strings{"[Ship Upgrades]", "Winch", "Plating", "[Ship]", "Hull B", "Hull A"}));
  EXPECT_EQ(Holder("Winch")->mTooltip.code, 28);
  // A fitted unique upgrade is gone; one that is not unique stays. A ship is
  // offered only when it comes after the one in the ship slot.
  Install(61, plating);
  Install(62, winch);
  Install(58, hullA);
  Build(ship);
  EXPECT_EQ(Rows(), (Strings{"[Ship Upgrades]", "Winch", "[Ship]", "Hull B"}));

  ProdSrc core{39, 40, 41, 42, 46, 47, 48, 49};
  Build(core);
  EXPECT_EQ(Rows(), (Strings{"[Module]", "Lab", "Quarters"}));
  Install(46, lab);
  for (int id : {42, 43, 44}) Install(id, quarters);
  Build(core);
  EXPECT_EQ(Rows(), (Strings{"[Module]", "Quarters"}));  // module 45 is still empty
  Install(45, quarters);
  Build(core);
  EXPECT_EQ(Rows(), Strings{});  // no heading without an item

  // Ring modules: a unique one already in the ring is gone, a plain one stays.
  ProdSrc ring{21};
  Install(21, dome);
  Install(22, hut);
  Build(ring);
  EXPECT_EQ(Rows(), (Strings{"[Module]", "Hut"}));
  // The same items in a list that is not a production list.
  ItemSrc plain{21};
  Build(plain);
  EXPECT_EQ(Rows(), (Strings{"[Module]", "Hut", "Dome"}));
}

TEST_F(ItemSources, ItemTypesHaveTheirHeadingNames) {
  const char* const names[TT_COUNT] = {"Resource", "Weapon",     "Ability",    "Armor",          "Defense", "Drone",
                                       "Robotics", "Synthetics", "Module",     "Tactic",         "Signs",
                                       "Unit Equipment", "Ship Upgrades", "Scavenging", "Combat", "Ship", "Creature"};
  for (int t = 0; t < TT_COUNT; ++t) EXPECT_STREQ(ItemTypeHeading(t), names[t]) << t;
  EXPECT_STREQ(ItemTypeHeading(TT_COUNT), "");
  // The shared equipment list takes weapons, armour and crew equipment.
  EXPECT_EQ(GetEquipItemList().mSlotKinds, (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(GetSquadItemList().mSlotKinds, (std::vector<int32_t>{90}));
  EXPECT_EQ(GetMedicalProdList().HelpCode(), 28);
}

}  // namespace
