// The battle statistics and the post-battle report built from them: the
// crew's medical status after a won battle, then for the enemies and for
// the player's side the top units, weapons and defences by share.

#include <algorithm>
#include <cmath>

#include "battle/BattleRequestLinks.h"
#include "battle/BattleStats.h"
#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"

namespace {

// One slot per arena. CurrentBattleStats picks the slot by the arena's index, so battles in
// different arenas keep separate numbers.
BattleStats gStats[RArena::kCount];

// An unknown item gives -1, the same "no icon" value a new BattleUnitRecord starts with.
int ItemIcon(int item) {
  const TechItem* t = TechAt(item);
  return t ? t->mIcon : -1;
}

int NamedIcon(const char* name) { return ItemIcon(FindTechIndex(name)); }

bool IsShieldItem(int item) {
  const TechItem* t = TechAt(item);
  return t && t->HasFlag(TF_SHIELD);
}

// A player's crew member takes its icons from the items in its slots. An enemy, or a unit without
// crew, takes them from its class row, and whatever is not found there stays at -1.
void FillIcons(BattleUnitRecord& r, const RActor& unit) {
  if (const CUnit* crew = unit.GetCrew(); crew && !unit.mEnemy) {
    r.mWeaponIcon = ItemIcon(crew->SlotItem(0));
    r.mArmourIcon = ItemIcon(crew->SlotItem(kArmourSlot));
    // The shield may sit in any of the first three slots. Whichever shield item it is, the record
    // gets the same Spectrum Shield icon.
    for (int s = 0; s < 3; ++s)
      if (IsShieldItem(crew->SlotItem(s))) r.mShieldIcon = NamedIcon("Spectrum Shield");
    return;
  }
  const CritterClass* c = CritterClass::Get(unit.mClassIndex);
  const CritterUnit* row = c ? c->UnitAt(unit.mUnitIndex) : nullptr;
  if (row) {
    r.mWeaponIcon = ItemIcon(row->mWeapon);
    if (IsShieldItem(row->mShield)) r.mShieldIcon = NamedIcon("Spectrum Shield");
  }
  static const char* const kArmour[3] = {"Armored Vest", "Combat Armor", "Titan"};
  // Battle: a class of weapon kind 1 shows icons 752..754 instead; the kinds come with the units' weapons.
  const int tier = c ? ArmourTier(c->mRating[CR_ARMOR]) : 0;
  // Tiers run from 1 to 3 and the table from 0, hence the minus one: a rating of 5 is tier 2 and
  // shows Combat Armor. Tier 0 must not reach the table.
  if (tier > 0) r.mArmourIcon = NamedIcon(kArmour[tier - 1]);
}

// A missing icon becomes icon 0 instead of being dropped, so a unit's line has its three icon tags
// in any case.
std::string IconText(int icon) { return MakeSmallIconTag(icon < 0 ? 0 : icon); }

// An empty body gives an empty string, which keeps a heading from standing over nothing and lets
// the caller test whether any section was made.
std::string Section(bool enemies, const std::string& name, int icon, const std::string& body) {
  if (body.empty()) return std::string();
  const FactionRow* faction = FactionTable::Row(enemies ? CurrentBattleStats().mReportFaction : 0);
  return UIColourTag(3) + MakeIconTag(faction ? faction->mIcon : 0) + "<#>  " + name + "\t\t\t\t<r>" + UIColourTag(3) +
         MakeSmallIconTag(icon) + " <#>\n\n" + body + "\n";
}

}  // namespace

// An index outside the arenas falls back to slot 0, so the reference is valid even without a
// current arena.
BattleStats& CurrentBattleStats() {
  const int i = RArena::CurrentIndex();
  return gStats[i >= 0 && i < RArena::kCount ? i : 0];
}

// The tests run from the top down, so the order matters: exactly 6 fails the first and gives 2,
// while 3.9 gives 1.
int ArmourTier(float armour) {
  if (armour > 6.0f) return 3;
  if (armour >= 4.0f) return 2;
  if (armour >= 2.0f) return 1;
  return 0;
}

// Run this once the units are in the battlefield's list, since records are made from that list
// alone. Each unit's mReportSlot becomes the index of its record, the kind of index
// AddWeaponDamage takes. mGradeCounts is left as it is because it runs over many battles.
void BattleStats::Reset() {
  mWeapons.clear();
  mDefence.clear();
  mRecords.clear();
  if (RBattlefield* field = RBattlefield::Get())
    for (RActor* unit : field->List(0)) {
      // Battle: a unit of the not-counted kind gets no record (-1); the units have no such flag yet.
      unit->mReportSlot = static_cast<int32_t>(mRecords.size());
      BattleUnitRecord r;
      r.mCrew = unit->GetCrew();
      r.mClass = unit->mClassIndex;
      r.mSubClass = unit->mUnitIndex;
      r.mEnemy = unit->mEnemy ? 1 : 0;
      r.mHealth = unit->mHealth;
      r.mHealthMax = unit->mHealthMax;
      // A unit with no maximum health gets 0 here instead of a division by zero.
      r.mHealthFraction = unit->mHealthMax > 1e-9f ? unit->mHealth / unit->mHealthMax : 0.0f;
      FillIcons(r, *unit);
      mRecords.push_back(r);
    }
  // The enemies' emblem: the faction of the encounter at the lander's target
  // cell while it is away, else the creatures (row 1).
  mReportFaction = 1;
  const BattleRequestLinks& links = GetBattleRequestLinks();
  // Both links are needed, one for the cell and one for its encounter. If either is not installed,
  // row 1 stays.
  if (links.landerTarget && links.encounterAtCell) {
    int forced = -1, cell = -1;
    bool intercept = false;
    links.landerTarget(forced, intercept, cell);
    const EncImp* e = cell >= 0 ? EncTable::Get().At(links.encounterAtCell(cell)) : nullptr;
    // The encounter's faction is taken only if the table has a row for it, as Section looks its
    // icon up there.
    if (e && FactionTable::Row(e->mFaction)) mReportFaction = e->mFaction;
  }
}

// The amount is added twice, to the dealer's record and to the item's total for that side, so the
// unit and weapon rankings draw on the same damage. A bad index or a non-finite amount is dropped
// first, because one NaN would spoil every later sum.
void BattleStats::AddWeaponDamage(int record, int item, float amount) {
  if (record < 0 || static_cast<size_t>(record) >= mRecords.size() || !std::isfinite(amount)) return;
  BattleUnitRecord& r = mRecords[static_cast<size_t>(record)];
  r.mDamage += amount;
  mWeapons[item].mSide[r.mEnemy ? 1 : 0] += amount;
}

void BattleStats::AddDefence(bool enemy, int item, float amount) {
  if (!std::isfinite(amount)) return;
  // Indexing the map creates a missing item with both sides at zero, so the first amount needs no
  // special case.
  mDefence[item].mSide[enemy ? 1 : 0] += amount;
}

float BattleStats::Total(const std::map<int32_t, SideAmounts>& map, int side) {
  float total = 0.0f;
  for (const auto& [item, amounts] : map) total += amounts.mSide[side];
  return total;
}

// With a total of 300, an amount of 100 gives "33%" and an amount of 2 gives an empty text, which
// RankedList takes as a reason to skip the line. A share of 99.7 truncates to 99 but is shown as
// "100%", and so is anything larger.
std::string ShareText(float amount, float total) {
  const float exact = total > 0.0f ? amount * 100.0f / total : 0.0f;
  // The range is checked before the cast, as converting a float too large for an int is undefined.
  const int p = std::isfinite(exact) && exact < 1e6f ? static_cast<int>(exact) : 0;
  if (p <= 0) return std::string();
  return std::to_string(exact > 99.5f ? 100 : p) + "%";
}

// The keys are record indices, which Label and Icons look up again. This also sets mTotal, the
// divisor in Value, so it has to run before Value.
void Combatants::Collect(std::vector<std::pair<int32_t, float>>& pairs) {
  float total = 0.0f;
  const std::vector<BattleUnitRecord>& records = mStats->mRecords;
  if (mEnemies) {
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, float>> groups;
    for (size_t i = 0; i < records.size(); ++i) {
      if (!records[i].mEnemy) continue;
      // The first record of a class and sub-class lends its index to the group, and later ones add
      // only their damage. Three alike enemies with 10, 20 and 5 become one pair of 35, labelled
      // from the first.
      auto [it, added] = groups.try_emplace({records[i].mClass, records[i].mSubClass}, static_cast<int32_t>(i), 0.0f);
      it->second.second += records[i].mDamage;
    }
    for (const auto& [key, group] : groups) {
      pairs.push_back(group);
      total += group.second;
    }
  } else {
    for (size_t i = 0; i < records.size(); ++i)
      if (!records[i].mEnemy && records[i].mDamage > 1.0f) {
        // Units at 1 damage or less are left out of the total as well as the list, so the shares
        // are among the listed units.
        pairs.emplace_back(static_cast<int32_t>(i), records[i].mDamage);
        total += records[i].mDamage;
      }
  }
  // The floor of 1 keeps the division in Value defined when nobody dealt damage.
  mTotal = std::max(total, 1.0f);
}

// A record without crew is named by its class and sub-class, which suits an enemy group as all its
// records share both.
std::string Combatants::Label(int32_t key) {
  if (key < 0 || static_cast<size_t>(key) >= mStats->mRecords.size()) return std::string();
  const BattleUnitRecord& r = mStats->mRecords[static_cast<size_t>(key)];
  if (!r.mCrew) {
    const CritterClass* c = CritterClass::Get(r.mClass);
    return UIColourTag(3) + MakeIconTag(c ? c->mIcon : 0) + "<#>  " + CritterTypeName(r.mClass, r.mSubClass);
  }
  // Strategy: the rank icon in its rank colour leads the crew member's line; the rank table is not built.
  return "  " + MakeColourTag(0xffffffff) + MakeCrewIconTag(r.mCrew->FaceTile()) + "<#>   " + r.mCrew->mName;
}

std::string Combatants::Icons(int32_t key) {
  if (key < 0 || static_cast<size_t>(key) >= mStats->mRecords.size()) return std::string();
  const BattleUnitRecord& r = mStats->mRecords[static_cast<size_t>(key)];
  return UIColourTag(3) + IconText(r.mWeaponIcon) + IconText(r.mArmourIcon) + IconText(r.mShieldIcon) + "<#>";
}

std::string Combatants::Value(const std::pair<int32_t, float>& pair) { return ShareText(pair.second, mTotal); }

// Items at 1 or less are not listed, yet they still count in mBase, which the caller works out
// over the whole map.
void ItemRanking::Collect(std::vector<std::pair<int32_t, float>>& pairs) {
  for (const auto& [item, amounts] : *mMap)
    if (amounts.mSide[mEnemies ? 1 : 0] > 1.0f) pairs.emplace_back(item, amounts.mSide[mEnemies ? 1 : 0]);
}

std::string ItemRanking::Label(int32_t key) {
  const TechItem* t = TechAt(key);
  if (!t) return std::string();
  std::string name = t->mName;
  // Enemy armour is recorded under the player's item names, so those three are swapped for general
  // ones in the enemies' defence list.
  if (mEnemies && mDefence) {
    if (name == "Armored Vest") name = "Light Armor";
    else if (name == "Combat Armor") name = "Medium Armor";
    else if (name == "Titan") name = "Heavy Armor";
  }
  return MakeIconTag(t->mIcon) + "  " + name;
}

std::string ItemRanking::Value(const std::pair<int32_t, float>& pair) { return ShareText(pair.second, mBase); }

// Collect comes first because a source may work out there the total that Value needs.
std::string RankedList(RankSource& source, int maximum) {
  std::vector<std::pair<int32_t, float>> pairs;
  source.Collect(pairs);
  if (pairs.empty()) return std::string();
  // The stable sort keeps equal amounts in the order collected, so the same numbers give the same
  // report.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  // A negative maximum is raised to 0 before the cast, which would otherwise turn it into a huge
  // count.
  const size_t n = std::min(pairs.size(), static_cast<size_t>(std::max(maximum, 0)));
  for (size_t i = 0; i < n; ++i) {
    const std::string value = source.Value(pairs[i]);
    // A skipped pair still uses up its number and one of the places allowed by the maximum.
    if (value.empty()) continue;
    text += "      " + std::to_string(i + 1) + ". " + MakeCrossbarTag() + source.Label(pairs[i].first) + "\t\t\t\t<r>" +
            value + "\b   " + source.Icons(pairs[i].first) + "\r\n";
  }
  return text;
}

std::string BattleReportText() {
  BattleStats& stats = CurrentBattleStats();
  const std::string s = UIColourTag(11) + MakeWideCrossbarTag() + "<#>";
  std::string text;
  const int result = GetBattleResult();
  if (result == BR_VICTORY || result == BR_COMPLETE) {
    static const char* const kNames[3] = {"FATAL", "CRIPPLED", "WOUNDED"};
    std::string sections;
    for (int grade = 0; grade < 3; ++grade) {
      CombatantsMedical source(grade, stats);
      sections += Section(false, kNames[grade], 70, RankedList(source, 100));
    }
    const RBattlefield* field = RBattlefield::Get();
    if (!sections.empty())
      text += s + "MEDICAL STATUS:" + "\t\t\tMedic Actions: " + std::to_string(field ? field->mMedicalPoints : 0) + " " +
              UIColourTag(13) + MakeMiniIconTag(912) + "<#>\n\r" + "\n" + sections;
    else
      text += s + "MEDICAL STATUS:\n" + "\r    No wounds taken!\n\n\r";
  }
  // The enemies' half comes first; side is the matching index into SideAmounts.
  for (bool enemies : {true, false}) {
    const int side = enemies ? 1 : 0;
    text += enemies ? s + "THREAT ANALYSIS:\n\n" : "\n" + s + "TERRAN PERFORMANCE:\n\n";
    Combatants units(enemies, stats);
    text += Section(enemies, enemies ? "ENEMIES" : "ALLIES", 913, RankedList(units, 3));
    const float weapons = std::max(1.0f, BattleStats::Total(stats.mWeapons, side));
    ItemRanking byWeapon(enemies, weapons, stats.mWeapons, false);
    text += Section(enemies, "WEAPONS", 913, RankedList(byWeapon, 3));
    // A defence is measured against what came at its side: the other side's weapon damage plus
    // what this side's defences absorbed. With 300 dealt and 100 absorbed, an item that absorbed
    // 60 shows 15%, so these shares need not add up to 100.
    const float base = std::max(1.0f, BattleStats::Total(stats.mWeapons, 1 - side)) +
                       std::max(1.0f, BattleStats::Total(stats.mDefence, side));
    ItemRanking byDefence(enemies, base, stats.mDefence, true);
    text += Section(enemies, "DEFENSE", 65, RankedList(byDefence, 3));
  }
  return text;
}
