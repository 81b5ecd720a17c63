/*
 * Lays out the base panel's tab groups and pages in two constant tables and turns the player's
 * state into a count per page. The slot number joins the two halves: GroupStatusSum walks
 * kBasePages and asks StatusValue for the slot of each row in the group. Several counts are passes
 * over the tech list through CountReady, filtered by a bit mask of item types; others read
 * mStatus, the selected unit, insights or the campaign. Nothing is cached here, so each call
 * counts afresh.
 */
#include "strategy/base/BasePageTable.h"

#include <initializer_list>

#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"
#include "strategy/links/CampaignLinks.h"

const BaseGroupRow kBaseGroups[9] = {
    {"Cryo", 101},         {"Crew", 102},     {"Ormhold", 292},  {"Engineering", 103}, {"Research", 104},
    {"ResearchTree", 104}, {"Mission", 105}, {"Scavenge", 875}, {"Decoy", 995},
};

// A row's position is not its slot: slot 24 stands at index 11, so find a row by mSlot and not by
// indexing.
const BasePageRow kBasePages[kBasePageCount] = {
    {0, 0, "Cryo", 804},       {1, 1, "Status", 838},    {2, 1, "Equip", 934},      {3, 1, "Psi", 934},
    {4, 1, "Medical", 846},    {5, 1, "Perks", 839},     {6, 2, "Core", 962},       {7, 2, "Ring", 974},
    {8, 2, "Defense", 65},     {9, 3, "Build", 866},     {10, 3, "Recycle", 866},   {24, 3, "Ship", 874},
    {11, 4, "Research", 837},  {12, 4, "Archive", 838},  {13, 4, "Insight", 1008},  {14, 4, "Vault", 838},
    {15, 5, "Science", 837},   {16, 5, "Mech", 807},     {17, 5, "Bio", 800},       {18, 5, "Chems", 834},
    {19, 5, "Arcane", 778},    {20, 6, "Map", 874},      {22, 6, "Squad", 934},     {23, 6, "Loadouts", 934},
    {21, 6, "Intel", 874},     {25, 7, "Scavenge", 875}, {27, -1, "Message", -1},   {26, -1, "Story", 838},
    {28, 8, "Decoy", 934},
};

namespace {

constexpr int kReadyCut = 0, kReadyAfter = 1, kReadyBefore = 2;

// An item stops counting once one has been built, even if more could be crafted.
bool ReadyToBuild(TechItem& item) { return item.mResearched && item.mBuiltCount == 0 && item.MaxCraftable() >= 1; }

// Items ready to build of the types in the mask; with a cut, only those at
// or after (kReadyAfter) or before (kReadyBefore) the cut's list position.
int CountReady(uint32_t typeMask, int side, int cut) {
  int n = 0;
  for (TechItem* item : GetTechList()) {
    // Types outside 0 to 31 are skipped first, because shifting a 32-bit value by such an amount
    // is undefined.
    if (item->mType < 0 || item->mType >= 32 || !(typeMask & (1u << item->mType))) continue;
    // With a cut of 40, the item at 40 passes here and fails the next test, so pages 6 and 7 never
    // count the same item twice.
    if (side == kReadyAfter && item->mIndex < cut) continue;
    if (side == kReadyBefore && item->mIndex >= cut) continue;
    if (ReadyToBuild(*item)) ++n;
  }
  return n;
}

// Each type must lie in 0 to 31; types 3 and 5 give 8 + 32 = 40.
uint32_t Bits(std::initializer_list<int> types) {
  uint32_t mask = 0;
  for (int t : types) mask |= 1u << t;
  return mask;
}

int NewArchiveItems() {
  int n = 0;
  for (const TechItem* item : GetTechList())
    if (item->mIndex > 0 && item->mResearched && item->mNew) ++n;
  return n;
}

// The story's vault fragments unlocked and still unread.
int ActiveVaultEntries() {
  const CampaignLinks* campaign = CampaignLinks::Get();
  return campaign ? campaign->UnreadFragments() : 0;
}

}  // namespace

bool CPlayer::IsPageAvailable(int page) const {
  (void)page;
  return true;
}

bool IsScavengingResearched() {
  const TechItem* item = TechAt(FindTechIndex("Scavenging"));
  return item && item->mResearched;
}

int CPlayer::StatusValue(int page) const {
  const int cryogenics = FindTechIndex("Cryogenics");
  switch (page) {
    case 0: return mStatus[0];
    case 5: {
      const CUnit* unit = SelectedUnit();
      return unit ? unit->FreePerkSlots() : 0;
    }
    // Without the cut item both module pages show 0; a cut of -1 would otherwise put every module
    // on this page.
    case 6: return cryogenics < 0 ? 0 : CountReady(Bits({TT_MODULE}), kReadyAfter, cryogenics);
    case 7: return cryogenics < 0 ? 0 : CountReady(Bits({TT_MODULE}), kReadyBefore, cryogenics);
    case 8: return CountReady(Bits({TT_BASE_DEFENSE}), kReadyCut, 0);
    case 9: return CountReady(Bits({TT_WEAPON, TT_ARMOR, TT_DRONE, TT_UNIT_EQUIP, TT_CREATURE}), kReadyCut, 0);
    case 12: return NewArchiveItems();
    case 13: return InsightUpgradesAvailable();
    case 14: return ActiveVaultEntries();
    case 20: return mStatus[6];
    case 22: return EmptySquadSlots();
    case 24:
      return CountReady(Bits({TT_VEHICLE_UPGRADES, TT_VEHICLE_HOLD, TT_VEHICLE_COMBAT, TT_SHIP}), kReadyCut, 0);
    default: return 0;
  }
}

// Group 2, for example, adds up pages 6, 7 and 8; pages without a case of their own in StatusValue
// add 0.
int CPlayer::GroupStatusSum(int group) const {
  int sum = 0;
  for (const BasePageRow& row : kBasePages)
    if (row.mGroup == group && IsPageAvailable(row.mSlot)) sum += StatusValue(row.mSlot);
  return sum;
}

