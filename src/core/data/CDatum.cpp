/*
 * Builds the record lists by running tagged lines through a small state machine. A line either
 * changes the state (category, type, parent), opens a record, or adds text to whatever record or
 * template is current. Since that state carries from line to line and file to file, the order of
 * lines and files decides where a text ends up. The record vector owns the records, while the
 * category lists only point into it, so clearing or loading again invalidates every record pointer
 * handed out before.
 */
#include "core/data/CDatum.h"

#include "core/files/LineReader.h"
#include "core/files/PakFile.h"

// The order must match the CDatumCategory enum, because a name's position here is the category
// number compared with those constants.
const char* const kCDatumCategoryNames[kCDatumCategoryCount] = {
    "UNIT_TRAITS",        "UNIT_MEDICAL_UPGRADES", "UNIT_MEDICAL_TREATMENTS",
    "UNIT_TRAINING",      "UNIT_EQUIPMENT",        "UNIT_STATS",
    "BASE_MODULES",       "MODULE_UPGRADES",       "LOCATION_TYPES",
    "LOCATION_WEATHER",   "LOCATION_DETAILS",      "LOCATION_ENEMY_CITY_DESCRIPTIONS",
    "BUNKER_ROOMS",       "BUNKER_LOCKS",          "RESEARCH_PRODUCTION",
    "RESEARCH_UPGRADES",  "RESEARCH_INTEL",        "COUNTER_ATTACK_SEQUENCING",
    "EVENTS",
};

const char* const kCDatumTypeNames[kCDatumTypeCount] = {
    "AMMO",     "ARMOUR",  "COMPOUND", "CREDITS", "CULT",     "CULTURE",  "FOOD",
    "HELMET",   "ITEM",    "MACHINIST", "MELEE",  "MISC",     "MOD",      "PLANT",
    "RANGED",   "SAMPLE",  "TEXTILES", "THROWN",  "SOLDIERS", "TURRETS",  "CREATURES",
    "GREEN",    "GREY",    "PURPLE",   "WHITE",   "PROPULSION_SYSTEMS",
};

namespace {

int IndexIn(const char* const* names, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (name == names[i]) return i;
  return -1;
}

// Adds the separator only when text is already there: "a" then "b" gives two lines, while empty
// lines at the start leave no trace.
void AppendLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

}  // namespace

int CDatumCategoryIndex(const std::string& name) { return IndexIn(kCDatumCategoryNames, kCDatumCategoryCount, name); }
int CDatumTypeIndex(const std::string& name) { return IndexIn(kCDatumTypeNames, kCDatumTypeCount, name); }

int CDatumFindByName(const std::string& name) { return CDatumRegistry::Get().FindModule(name); }

CDatumRegistry& CDatumRegistry::Get() {
  static CDatumRegistry registry;
  return registry;
}

void CDatumRegistry::Clear() {
  // The current pointer, the lists and the name index all refer to records, so they are emptied
  // before the records are destroyed.
  mCurrent = nullptr;
  for (auto& list : mCategories) list.clear();
  mModuleIndex.clear();
  mRecords.clear();
  for (auto& slot : mTemplates) slot.reset();
}

void CDatumRegistry::ResetReadingState() {
  // The current record of an earlier load is gone, so a new load starts
  // from nothing rather than from where the last one stopped.
  mCategory = -1;
  mType = -1;
  mParent = -1;
  mCurrent = nullptr;
}

void CDatumRegistry::Load() {
  Clear();
  ResetReadingState();
  // The templates must exist before any file is read, since a type line takes its target from
  // them.
  for (auto& slot : mTemplates) slot = std::make_unique<CDatum>();
  for (const char* category : kCDatumCategoryNames) {
    const std::string path = std::string("CData/") + category + ".txt";
    // Category files are optional, so each is opened once as a test and skipped when absent.
    if (FILE* probe = PakFOpen(path.c_str(), "rb")) {
      PakFClose(probe);
      ReadFile(path.c_str());
    }
  }
  ReadFile("CData/Data.txt");
}

void CDatumRegistry::ReadFile(const char* path) {
  ReadDataTags(path, [this](char tag, const std::string& text) { ReadLine(tag, text); });
}

void CDatumRegistry::ReadLine(char tag, const std::string& text) {
  switch (tag) {
    case 'D':
      // An unknown category gives -1; its records are still kept but join no category list. The
      // current record is unchanged, so text lines before the next record still go to the old one.
      mCategory = CDatumCategoryIndex(text);
      mType = -1;
      return;
    case 'T':
      mType = CDatumTypeIndex(text);
      // Text after a type line goes to that type's template until a record opens. An unknown type
      // leaves no target, so such text is dropped.
      mCurrent = mType >= 0 ? mTemplates[mType].get() : nullptr;
      return;
    // The record copies category, type and parent as they stand now, so a parent line has to come
    // before the records it applies to and holds until the next one.
    case 'N': {
      auto record = std::make_unique<CDatum>();
      record->mCategory = mCategory;
      record->mType = mType;
      record->mParent = mParent;
      record->mName = text;
      mCurrent = record.get();
      // Runs before the record is added, so the list's size is the index it is about to get: with
      // two modules present the new one is 2.
      if (mCategory == CDC_BASE_MODULES)  // a later record of the same name leaves the first in place
        mModuleIndex.emplace(text, static_cast<int>(mCategories[mCategory].size()));
      if (mCategory >= 0) mCategories[mCategory].push_back(record.get());
      mRecords.push_back(std::move(record));
      return;
    }
    default:
      break;
  }
  // Outside the events category this tag names a parent module; within it, it is ordinary text
  // handled below. Only modules already read can be found, and an unknown name sets the parent to
  // -1.
  if (tag == 'F' && mCategory != CDC_EVENTS) {
    mParent = CDatumFindByName(text);
    return;
  }
  if (!mCurrent) return;
  switch (tag) {
    case 'd': AppendLine(mCurrent->mTextD, text); break;
    case 'I': AppendLine(mCurrent->mTextI, text); break;
    case 'j': AppendLine(mCurrent->mTextJ, text); break;
    case 'F': AppendLine(mCurrent->mTextF, text); break;
    default: break;
  }
}

int CDatumRegistry::CategoryCount(int category) const {
  if (category < 0 || category >= kCDatumCategoryCount) return 0;
  return static_cast<int>(mCategories[category].size());
}

const CDatum* CDatumRegistry::CategoryRecord(int category, int index) const {
  // A bad category counts as 0 records, so this one test covers both arguments.
  if (index < 0 || index >= CategoryCount(category)) return nullptr;
  return mCategories[category][index];
}

const CDatum* CDatumRegistry::TypeTemplate(int type) const {
  if (type < 0 || type >= kCDatumTypeCount) return nullptr;
  return mTemplates[type].get();
}

int CDatumRegistry::FindModule(const std::string& name) const {
  const auto found = mModuleIndex.find(name);
  return found == mModuleIndex.end() ? -1 : found->second;
}

void LoadCData() { CDatumRegistry::Get().Load(); }
