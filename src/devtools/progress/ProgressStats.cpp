/*
 * Takes a census of the tech and perk lists against what the crew holds at the moment of the call.
 * Dump walks the crew once to fill two tallies indexed like those lists, then walks each list to
 * print its rows, so a row's ID is also its place in the tally.
 */
#include "devtools/progress/ProgressStats.h"

#include <string>
#include <vector>

#include "devtools/progress/PlayerProgress.h"
#include "research/TechItem.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/OutputFile.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/PerkList.h"
#include "strategy/links/CampaignLinks.h"

namespace {

// An index below 0 or past the end is passed over, so Dump can hand in decoded slot codes and
// innate traits unchecked.
void Tally(std::vector<int32_t>& held, int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(held.size())) ++held[static_cast<size_t>(index)];
}

}  // namespace

ProgressStats& ProgressStats::Get() { return PlayerProgress::OfPlayer().mStats; }

int32_t ProgressStats::EncounterCount() { return gEncountersFinished; }

void ProgressStats::Dump() const {
  const std::vector<TechItem*>& items = GetTechList();
  const CrewManager* crew = CrewManager::Get();
  // With no crew manager this is 0, so the perk loop below never runs and may use crew without a
  // test of its own.
  const int perks = crew ? crew->PerkCount() : 0;
  std::vector<int32_t> itemHeld(items.size(), 0);
  std::vector<int32_t> perkHeld(static_cast<size_t>(perks), 0);
  // A slot holds a perk (kind 2) or a tech item (kind 0); codes of any other
  // kind, or past the end of their list, are counted nowhere.
  CPlayer& player = CPlayer::Get();
  for (int u = 0; u < player.CrewCount(); ++u) {
    const CUnit* unit = player.Unit(u);
    if (!unit) continue;
    for (const CrewSlot& slot : unit->mSlots) {
      if (slot.mContent < 0) continue;
      const ItemRef ref = ItemRef::Decode(slot.mContent);
      if (ref.mKind == IK_PERK) Tally(perkHeld, ref.mIndex);
      else if (ref.mKind == IK_ITEM) Tally(itemHeld, ref.mIndex);
    }
    // Innate traits share the perks' numbering and tally: a unit with innate trait 3 and perk 3 in
    // one slot adds 2 to entry 3.
    Tally(perkHeld, unit->InnateTrait());
  }

  std::string file;
  PrepareOutputFile(file, "Out\\GameProgress.csv", false);
  AppendToFile(file, "ID,Type,Item,Count,Upgrades,Equipped\n");
  for (size_t i = 0; i < items.size(); ++i) {
    const TechItem* item = items[i];
    // A null entry gets no row, but later items keep their list index as ID, so the IDs may have
    // gaps.
    if (!item) continue;
    AppendToFile(file, "%d,R,%s,%d,%d,%d\n", static_cast<int>(i), item->mName.c_str(), item->mBuiltCount,
                 item->mModificationCount, itemHeld[i]);
  }
  const int traits = crew ? crew->TraitCount() : 0;
  for (int j = 0; j < perks; ++j) {
    // The first TraitCount entries are the traits: with 5 of them, rows 0 to 4 are marked T and
    // row 5 onwards P.
    const Perk* perk = crew->PerkAt(j);
    AppendToFile(file, "%d,%s,%s,%d,%d,%d\n", j, j < traits ? "T" : "P", perk ? perk->mName.c_str() : "", 0, 0,
                 perkHeld[static_cast<size_t>(j)]);
  }
}
