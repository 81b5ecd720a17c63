/*
 * Writes the tooltips and labels for slots, modules, items, perks and crew, and the texts of the
 * two squad buttons. SlotTooltip is the main path: it asks the current page what a slot holds,
 * picks the function that describes such content and closes with a footer telling what can be done
 * with the slot. The functions return marked-up strings and look their data up again on each call.
 * The squad buttons share one function for label and action, so a null text pointer means that the
 * button was pressed.
 */
#include "strategy/base/texts/BaseTexts.h"

#include "gui/pages/ProtoPage.h"
#include "gui/pages/Sortable.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "screens/CrewStatusTexts.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/calendar/TimeText.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/PerkList.h"

namespace {

// Indexed directly by a unit's mJob, so the order is part of the meaning and must not change.
const JobDisplay kJobs[5] = {
    {42, 0xFF9D152Du, "Soldier"},   {875, 0xFF7A7533u, "Scavenger"}, {103, 0xFFD9891Eu, "Engineer"},
    {104, 0xFF7ABA48u, "Researcher"}, {70, 0xFF1285C4u, "Medic"},
};

struct LabelRange {
  int mFirst, mLast;
  const char* mLabel;
};
// Both ends of a range are included and the first match wins. An id in no range, such as 100, is
// labelled "SLOT".
const LabelRange kLabels[] = {
    {0, 1, "Weapon"},      {2, 2, "Armor"},          {3, 6, "Item"},     {7, 10, "Ability"},
    {11, 14, "Perk"},      {15, 15, "Eye"},          {16, 16, "Brain"},  {17, 17, "Arm"},
    {18, 18, "Leg"},       {19, 19, "Torso"},        {20, 20, "Signs"},  {21, 39, "Ring Module"},
    {40, 40, "Cryo"},      {41, 41, "Scanners"},     {42, 45, "Quarters"}, {46, 47, "Medical"},
    {48, 48, "Academy"},   {49, 49, "Temple"},       {50, 57, "Defense"}, {58, 58, "Lander"},
    {59, 66, "Lander Equipment"}, {67, 70, "Lander Upgrades"}, {71, 77, "Mod Equip"},
    {78, 89, "Squad"},     {90, 93, "Auxiliary"},    {94, 99, "Decoy"},  {101, 101, "TRASH"},
};

constexpr int kLoadoutsPage = 23;

std::string SlotFooter(int id, const std::string& label) {
  // On the loadouts screen IsSlotRemovable refuses ordinary slots too, so the page id decides
  // whether the footer speaks of a preview or of a permanent slot.
  if (!IsSlotRemovable(id)) {
    const ProtoPage* page = CurrentPage();
    const bool loadouts = page && page->mPageId == kLoadoutsPage;
    return UIColourTag(3) + MakeSmallIconTag(1001) + " <b1>" +
           (loadouts ? "Loadout Preview\r\nTo Edit: Restore and use other panels" : "Permanent") + "<b0><#>\n ";
  }
  if (IsBaseModuleId(id)) return UIColourTag(3) + "Drag to " + MakeSmallIconTag(881) + "to Demolish<#>\n ";
  return FormatStatLine(12, "Remove " + label);
}

}  // namespace

const JobDisplay* JobDisplayOf(int job) { return job >= 0 && job < 5 ? &kJobs[job] : nullptr; }

std::string SlotLabel(int id) {
  for (const LabelRange& range : kLabels)
    if (id >= range.mFirst && id <= range.mLast) return range.mLabel;
  return "SLOT";
}

// The order of the tests matters: an empty auxiliary slot and the trash have texts of their own,
// and both must be handled before the general answer for empty slots, which is just the label.
std::string SlotTooltip(int id) {
  ProtoPage* page = CurrentPage();
  if (!page) return "";
  const int32_t content = page->SlotContent(id);
  const std::string label = SlotLabel(id);
  if (content < 0 && id >= kFirstAuxId && id < kFirstDecoyId)
    return MarkupTitle("AUXILIARY") + "\n\r" + MarkupHighlight("Creatures & Drones\nWhen Available");
  if (id == kTrashSlotId)
    return MarkupTitle("TRASH") + "\n\r" +
           MarkupHighlight("Drag here to\nRemove Module\n\nOriginal Resources Recycled\nBut Upgrades are Lost");
  if (content < 0) return label;
  std::string text;
  // A module still being built shows its construction text instead of the item's. The bound of 57
  // leaves out the lander's slots.
  if (id >= kFirstModuleId && id <= 57) text = ModuleBuildText(id);
  // Squad, auxiliary and decoy slots hold an encoded reference that must be decoded, while the
  // other slots hold a plain tech index.
  if (text.empty()) text = id >= kFirstSquadId && id <= 99 ? ContentText(content) : ItemText(content);
  return text + "\n\r" + SlotFooter(id, label);
}

// An empty result means that nothing is under construction, and SlotTooltip relies on it to fall
// back to the normal text.
std::string ModuleBuildText(int id) {
  RModule* module = CPlayer::Get().ModuleById(id);
  const TechItem* tech = module ? module->Tech() : nullptr;
  if (!tech || ProjectProgress(*module) >= 1.0f) return "";
  std::string text = MarkupTitle(MakeSmallIconTag(103) + "  " + "\tUNDER CONSTRUCTION") + "\n\r";
  text += MarkupHeading("\tBuilding:\t") + UIColourTag(5) + tech->mName + "<#>\n\r";
  text += MarkupHeading("\tETA:\t") + UIColourTag(5) + DurationText(ProjectRemaining(*module)) + "<#>\n";
  return text;
}

std::string ContentText(int32_t code) {
  const ItemRef ref = ItemRef::Decode(code);
  // A negative code is turned into -1 to reach the default, whatever kind Decode reports for it.
  switch (code < 0 ? -1 : ref.mKind) {
    case IK_CREW: return CrewTooltip(ref.mIndex);
    case IK_ITEM: return ItemText(ref.mIndex);
    case IK_PERK: {
      const CrewManager* crew = CrewManager::Get();
      if (const Perk* perk = crew ? crew->PerkAt(ref.mIndex) : nullptr)
        return MarkupTitle(ToUpper(perk->mName)) + "\n\r" + MarkupHighlight(perk->mDescription);
      return "Unknown";
    }
    default: return "Unknown";
  }
}

std::string ItemText(int index) {
  // Indexes without an item still give a readable text: -1 for a negative one, the bare number for
  // an unknown one.
  if (index < 0) return "-1";
  if (const TechItem* item = TechAt(index)) {
    // Screens: ItemDescriptionText(item) replaces the plain description once the item texts exist;
    return item->GetDesc();
  }
  return "Item: " + std::to_string(index);
}

// Puts the tooltip together from name, job with skill grade, level, squad mark and status lines.
// An unknown index gives an empty string, and a job outside the table drops only its own line.
std::string CrewTooltip(int index) {
  const CUnit* unit = CPlayer::Get().Unit(index);
  if (!unit) return "";
  std::string text = MarkupTitle(ToUpper(unit->mName)) + "\n\n";
  if (const JobDisplay* job = JobDisplayOf(unit->mJob)) {
    const float skill = CrewSkillForJob(unit->mStats, unit->mJob);
    text += MakeColourTag(job->mColour) + MakeSmallIconTag(job->mIcon) + " " + job->mTitle + "\t\t" + "<b1>" +
            GradeLetter(skill) + "<b0> <i1>" + GradeName(skill) + "<i0>" + "<#>\n\n";
  }
  // The level picks the icon by offset: level 2 shows icon 386.
  text += UIColourTag(3) + MakeSmallIconTag(384 + unit->mLevel) + " " + "Level" + "<#>\n\n";
  if (unit->mDeployed) text += UIColourTag(5) + MakeSmallIconTag(874) + " " + "In Squad" + "<#>\n\n";
  // The status lines that have an icon: condition, role, load, weapon,
  // armour and whereabouts.
  for (int kind = CI_CONDITION; kind <= CI_WHEREABOUTS; ++kind) {
    // Reset for each kind, so that a kind without an icon is skipped instead of repeating the one
    // before.
    int32_t icon = -1, icon2 = -1;
    uint32_t colour = 0, colour2 = 0;
    std::string line;
    CrewStatusIcon(*unit, kind, icon, colour, icon2, colour2, &line);
    if (icon >= 0) text += MakeColourTag(colour) + MakeSmallIconTag(icon) + " " + line + "<#>\n\n";
  }
  return text;
}

std::string ModuleItemName(int id) {
  RModule* module = CPlayer::Get().ModuleById(id);
  const TechItem* tech = module ? module->Tech() : nullptr;
  return tech ? tech->mName : "None";
}

void CPlayer::SquadButton(int i, std::string* text) {
  CUnit* unit = Unit(i);
  if (!unit) return;
  // For a unit outside the squad the quick-set function gets the same pointer, null included, and
  // so has to handle both label and press.
  if (!unit->mDeployed) return BuildQuickSetText(ItemRef::Encode(IK_CREW, i), text);
  if (text) *text = MakeSmallIconTag(10) + " Remove from Squad";
  else RemoveFromSlots(*unit);
}

void CPlayer::DecoySquadButton(int i, std::string* text) {
  CUnit* unit = Unit(i);
  if (!unit) return;
  // Decoys are looked up in the slot table, because mDeployed is set for the squad slots alone.
  if (!InDecoySquad(*unit)) return BuildQuickSetText(ItemRef::Encode(IK_CREW, i), text);
  if (text) *text = MakeSmallIconTag(10) + " Remove from Decoy Squad";
  else RemoveFromSlots(*unit);
}
