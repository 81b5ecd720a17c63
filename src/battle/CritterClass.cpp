/*
 * Loads the critter classes and the units built on them from two sheets and hands them out by
 * index. CritterClass::LoadAll has to run first, since CritterUnit::LoadAll looks classes up by
 * key and appends each unit's index to its class's list; the tech items must be in place by then
 * too. The links both ways are indices, not pointers, and Get gives null for one outside its list.
 * Loading the classes again empties their unit lists until the units are loaded again.
 */
#include "battle/CritterClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "battle/FactionTable.h"
#include "battle/TextLookup.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/files/UnreadableFiles.h"
#include "research/TechItem.h"

// The order here and below has to match the CR_ and CA_ indices, because column k fills mRating[k]
// or mAffinity[k].
const char* const kCritterRatingColumns[CR_COUNT] = {"SKILL", "HEALTH", "ARMOR", "EVADE", "SPEED", "MAGIC"};
const char* const kCritterAffinityColumns[CA_COUNT] = {"KINETIC", "ENERGY", "BIO", "EMP", "TEMPORAL", "PSI"};

namespace {

CritterClass::IconLookup gIconLookup = nullptr;
std::vector<CritterClass>* gCritterClasses = nullptr;
std::vector<std::unique_ptr<CritterUnit>> gCritterUnits;

std::string Text(const CSTable& row, uint32_t column) { return NamePool::Get().Name(AnyToText(row.Get(column))); }

const char* ClassKey(int i) {
  const CritterClass* row = CritterClass::Get(i);
  return row ? row->mKey.c_str() : nullptr;
}
// A missing item inside the range gives a non-null name: FirstIndex stops at the first null, so a
// null here would hide the items behind it.
const char* ItemName(int i) {
  if (i < 0 || i >= TechCount()) return nullptr;
  const TechItem* item = TechAt(i);
  return item ? item->mName.c_str() : "";
}

// The first index of every name a name function gives, so that a sheet of
// many rows costs one pass over each list instead of one per row.
class FirstIndex {
 public:
  // emplace leaves an existing entry alone, so of equal names the lowest index wins.
  explicit FirstIndex(NameFn names) {
    for (int i = 0; const char* name = names(i); ++i) mIndex.emplace(name, i);
  }
  int Find(const std::string& name) const {
    const auto it = mIndex.find(name);
    return it == mIndex.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int> mIndex;
};

// The battle turns a unit's threat into a whole number, so a sheet's threat
// stays finite and well inside that range; an unreadable one counts as the
// threat of a unit without a row.
constexpr float kUnknownThreat = 10.0f;
constexpr float kMaxThreat = 1e6f;
float ThreatFromCell(const boost::any& cell) {
  const float threat = AnyToFloat(cell);
  return std::isfinite(threat) ? std::clamp(threat, -kMaxThreat, kMaxThreat) : kUnknownThreat;
}

const char* ClassName(int i) {
  const CritterClass* row = CritterClass::Get(i);
  return row ? row->mName.c_str() : nullptr;
}

}  // namespace

// Has to be called before CritterClass::LoadAll, which without a lookup gives each class the icon
// -1.
void CritterClass::SetIconLookup(IconLookup lookup) { gIconLookup = lookup; }

void CritterClass::LoadAll() {
  FreeAll();
  NamePool& names = NamePool::Get();
  const uint32_t index = names.Intern("Index"), name = names.Intern("Name"), code = names.Intern("Code"),
                 threat = names.Intern("Threat"), icon = names.Intern("Icon"), faction = names.Intern("Faction"),
                 flags = names.Intern("Flags"), description = names.Intern("Description");
  uint32_t ratings[CR_COUNT], affinities[CA_COUNT];
  for (int k = 0; k < CR_COUNT; ++k) ratings[k] = names.Intern(kCritterRatingColumns[k]);
  for (int k = 0; k < CA_COUNT; ++k) affinities[k] = names.Intern(kCritterAffinityColumns[k]);

  const int n = UnitsCount();
  // Sized once to the row count, so each row is written straight to its Index slot and pointers
  // from Get hold until FreeAll. Left-out rows leave default entries: of three rows with Index 0,
  // 2 and 5 the last is dropped, slot 1 stays default, and Count() is still 3.
  gCritterClasses = new std::vector<CritterClass>(static_cast<size_t>(n));
  std::vector<bool> filled(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const CSTable& row = *UnitsRowAt(i);
    const std::string key = names.Name(UnitsNameAt(i));
    const int slot = AnyToInt(row.Get(index));
    if (slot < 0 || slot >= n) {
      std::fprintf(stderr, "Units: row \"%s\" has Index %d outside 0..%d; left out\n", key.c_str(), slot, n - 1);
      continue;
    }
    if (filled[static_cast<size_t>(slot)]) {
      std::fprintf(stderr, "Units: row \"%s\" has Index %d, which \"%s\" holds already; left out\n", key.c_str(),
                   slot, (*gCritterClasses)[static_cast<size_t>(slot)].mKey.c_str());
      continue;
    }
    filled[static_cast<size_t>(slot)] = true;
    CritterClass& c = (*gCritterClasses)[static_cast<size_t>(slot)];
    c.mKey = key;
    c.mName = Text(row, name);
    c.mCode = Text(row, code);
    c.mDescription = Text(row, description);
    c.mFaction = FactionFromKey(Text(row, faction));
    c.mFlags = static_cast<uint32_t>(ParseFlagList(Text(row, flags)));
    c.mThreat = static_cast<float>(AnyToInt(row.Get(threat)));
    const std::string iconName = Text(row, icon);
    c.mIcon = iconName.empty() || !gIconLookup ? -1 : gIconLookup(iconName.c_str());
    for (int k = 0; k < CR_COUNT; ++k) c.mRating[k] = static_cast<float>(AnyToInt(row.Get(ratings[k])));
    for (int k = 0; k < CA_COUNT; ++k) c.mAffinity[k] = AnyToInt(row.Get(affinities[k]));
  }
}

void CritterClass::FreeAll() {
  delete gCritterClasses;
  // With the pointer null, Count() gives 0 and Get returns null instead of reading the deleted
  // vector.
  gCritterClasses = nullptr;
}

int CritterClass::Count() { return gCritterClasses ? static_cast<int>(gCritterClasses->size()) : 0; }

CritterClass* CritterClass::Get(int index) {
  return index >= 0 && index < Count() ? &(*gCritterClasses)[static_cast<size_t>(index)] : nullptr;
}

// k counts within this class's own list; the entry found there is the index into the list of all
// units.
CritterUnit* CritterClass::UnitAt(int k) const {
  return k >= 0 && k < UnitCount() ? CritterUnit::Get(mUnits[static_cast<size_t>(k)]) : nullptr;
}

int CritterClassByKey(const std::string& key) { return FindNameByFn(key, ClassKey); }
int CritterClassByName(const std::string& name) { return FindNameByFn(name, ClassName); }

void CritterUnit::LoadAll() {
  FreeAll();
  NamePool& names = NamePool::Get();
  const uint32_t name = names.Intern("Name"), critter = names.Intern("Critter"), rank = names.Intern("Rank"),
                 weapon = names.Intern("Weapon"), shield = names.Intern("Shield"),
                 faction = names.Intern("Faction"), ability = names.Intern("Ability"), item = names.Intern("Item"),
                 threat = names.Intern("Threat");
  // "ID" and "Magic" are part of the sheet but nothing reads them.

  const FirstIndex classes(ClassKey), items(ItemName);
  // ShieldFromLetter walks the tech list, so each letter's answer is kept for later rows, the -1
  // of a miss included.
  std::unordered_map<std::string, int> shields;  // by letter, as found
  // This order fixes each unit's index, and so the order of the units within a class.
  const std::vector<int> order = RowsByNumber(UnitSubClassTable());
  gCritterUnits.reserve(order.size());
  // The names of nothing, counted, and the first few of them listed.
  constexpr int kNamesListed = 8;
  int unknownNames = 0;
  std::string listed;
  for (const int r : order) {
    const CSTable& row = *UnitSubClassRowAt(r);
    auto unit = std::make_unique<CritterUnit>();
    const std::string key = names.Name(UnitSubClassNameAt(r));
    // A key that does not start with a number gives the id 0.
    unit->mId = static_cast<int32_t>(std::strtol(key.c_str(), nullptr, 10));
    unit->mName = Text(row, name);
    // A name the sheet holds that names nothing the game has: the unit goes
    // without it, and the file is named once with the count and the first.
    const auto unknown = [&](const char* what, const std::string& text) {
      // Each miss is counted but only the first eight are spelled out: eleven misses report 11,
      // list eight and end in dots.
      if (unknownNames++ < kNamesListed)
        listed += (listed.empty() ? "" : ", ") + std::string(what) + " \"" + text + "\" of row " + key;
    };
    const std::string factionLetter = Text(row, faction);
    unit->mFaction = FactionFromLetter(factionLetter);
    if (!factionLetter.empty() && unit->mFaction < 0) unknown("faction", factionLetter);
    unit->mRank = AnyToInt(row.Get(rank));
    const std::string critterKey = Text(row, critter);
    unit->mCritter = classes.Find(critterKey);
    const auto itemIndex = [&](uint32_t column) {
      const std::string text = Text(row, column);
      // An empty cell means no item and is not reported; a filled one that finds nothing is.
      const int found = text.empty() ? -1 : items.Find(text);
      if (!text.empty() && found < 0) unknown("item", text);
      return found;
    };
    unit->mWeapon = itemIndex(weapon);
    unit->mAbility = itemIndex(ability);
    unit->mItem = itemIndex(item);
    const std::string letter = Text(row, shield);
    auto found = shields.find(letter);
    if (found == shields.end()) found = shields.emplace(letter, ShieldFromLetter(letter)).first;
    unit->mShield = found->second;
    if (!letter.empty() && unit->mShield < 0) unknown("shield", letter);
    unit->mThreat = ThreatFromCell(row.Get(threat));
    // Taken before the push_back below, so it is the position this unit is about to get. A unit of
    // unknown class is still stored, but stands in no class's list.
    const int index = static_cast<int>(gCritterUnits.size());
    if (CritterClass* owner = CritterClass::Get(unit->mCritter))
      owner->mUnits.push_back(index);
    else
      unknown("class", critterKey);
    gCritterUnits.push_back(std::move(unit));
  }
  if (unknownNames > 0)
    ReportUnreadableFile("UnitSubClass.csv", std::to_string(unknownNames) +
                                                 " names of no class, item, shield or faction (" + listed +
                                                 (unknownNames > kNamesListed ? ", ..." : "") +
                                                 "); those units go without them");
}

void CritterUnit::FreeAll() {
  gCritterUnits.clear();
  // The lists hold indices into the vector just cleared; left alone, they would point at whatever
  // units the next load puts there.
  for (int i = 0; i < CritterClass::Count(); ++i) CritterClass::Get(i)->mUnits.clear();
}

int CritterUnit::Count() { return static_cast<int>(gCritterUnits.size()); }

// Units are held through unique_ptr, so the pointer stays good while the vector grows, until
// FreeAll.
CritterUnit* CritterUnit::Get(int index) {
  return index >= 0 && index < Count() ? gCritterUnits[static_cast<size_t>(index)].get() : nullptr;
}

int ShieldFromLetter(const std::string& letter) {
  if (letter.empty()) return -1;
  for (int i = 0; i < TechCount(); ++i) {
    const TechItem* item = TechAt(i);
    // The whole text is compared with the start of the name, case included, and the first shield
    // in the list wins.
    if (item && item->HasFlag(TF_SHIELD) && item->mName.compare(0, letter.size(), letter) == 0) return i;
  }
  return -1;
}

// Gives back the letter that ShieldFromLetter reads; the round trip returns the same index only if
// no earlier shield starts with that letter. An item that is no shield or has no name gives "@",
// and no item gives an empty text.
std::string ShieldLetter(int index) {
  const TechItem* item = TechAt(index);
  if (!item) return std::string();
  if (!item->HasFlag(TF_SHIELD) || item->mName.empty()) return "@";
  return item->mName.substr(0, 1);
}
